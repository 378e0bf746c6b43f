import QtQuick
import Padbench

// A title and its value, centred in a column 110 wide, on a transparent card without shadow, with
// 6 units clear of its neighbours on each side. A title too long for one line wraps onto a second;
// with titleLines 2 every card of a row keeps room for two, so that their values line up.
Column {
    id: card
    property alias title: titleText.text
    property alias value: valueText.text
    property int titleLines: 1

    width: 110
    spacing: 4
    // Read as its title and value, the unit with it ("Pollrate: 512.8 Hz").
    Accessible.role: Accessible.StaticText
    // Without the word joiners that keep a Chinese title's words together on screen.
    Accessible.name: (title + ": " + value).replace(/\u2060/g, "")

    FontMetrics { id: titleMetrics; font: Style.body }

    Text {
        id: titleText
        objectName: "resultTitle"
        x: 6
        width: parent.width - 12
        height: Math.max(implicitHeight, Math.ceil(titleMetrics.height * card.titleLines))
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        color: Style.colorOnSurface
        font: Style.body
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        id: valueText
        objectName: "resultValue"
        x: 6
        width: parent.width - 12
        horizontalAlignment: Text.AlignHCenter
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: Style.body.pixelSize
        font.weight: Style.body.weight
        font.letterSpacing: -1
        elide: Text.ElideRight
    }
}
