import QtQuick
import QtQuick.Controls
import Padbench

// One option of a group of mutually exclusive text buttons, drawn with kSamplesBtnStyle.
Button {
    id: option
    property var value
    property var selected
    readonly property var look: Style.kSamplesBtnStyle(value, selected)

    contentItem: Text {
        text: option.text
        font: Style.body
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
