import QtQuick
import Padbench

// A title and its value, centred in a column 110 wide, on a transparent card without shadow. A title
// too long for the column is set smaller rather than cut.
Column {
    property alias title: titleText.text
    property alias value: valueText.text

    width: 110
    spacing: 4

    Text {
        id: titleText
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        color: Style.colorOnSurface
        font: Style.body
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
    }
    Text {
        id: valueText
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: Style.body.pixelSize
        font.weight: Style.body.weight
        font.letterSpacing: -1
        elide: Text.ElideRight
    }
}
