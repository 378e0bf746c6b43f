import QtQuick
import Padbench

// A bar in secondary with empty margins on its left and right.
Item {
    property real barWidth: 3
    property real barHeight: 30
    property real leftMargin: 0
    property real rightMargin: 0

    implicitWidth: leftMargin + barWidth + rightMargin
    implicitHeight: barHeight

    Rectangle {
        x: parent.leftMargin
        width: parent.barWidth
        height: parent.barHeight
        color: Style.secondary
    }
}
