import QtQuick
import QtQuick.Controls
import Padbench

// One option of a group of mutually exclusive text buttons, drawn with kSamplesBtnStyle. A label
// too long for the button's width wraps onto a second line.
Button {
    id: option
    property var value
    property var selected
    property int labelPixelSize: Style.body.pixelSize
    readonly property var look: Style.kSamplesBtnStyle(value, selected)

    contentItem: Text {
        objectName: "optionLabel"
        text: option.text
        font.family: Style.body.family
        font.pixelSize: option.labelPixelSize
        font.weight: Style.body.weight
        font.letterSpacing: Style.body.letterSpacing
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: option.look.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 36
        implicitWidth: 64
        radius: option.look.radius
        color: option.look.background
    }
}
