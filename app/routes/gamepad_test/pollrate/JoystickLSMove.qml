import QtQuick
import Padbench

// The left-stick dot, placed in the 797.51 x 674.05 drawing space: the rest position is the
// centre of the left-stick well, and the full axis range moves it by about 32.8 either way.
Item {
    id: move
    property color color
    property int lsX: 0
    property int lsY: 0

    readonly property real cx: 199 + lsX / 1000
    readonly property real cy: 270.33 + lsY / 1000
    readonly property real radius: 60

    Rectangle {
        objectName: "dot"
        x: move.cx - move.radius
        y: move.cy - move.radius
        width: 2 * move.radius
        height: 2 * move.radius
        radius: move.radius
        color: move.color
    }
}
