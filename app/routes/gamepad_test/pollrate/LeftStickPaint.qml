import QtQuick
import Padbench

// The live left-stick drawing of the poll-rate page. It owns its holder, which goes when the view
// leaves the screen; a new view starts at the rest position.
Item {
    id: paint
    readonly property LeftStickPaintProvider provider: App.createLeftStickPaint(paint)
    readonly property alias view: view

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    LeftJoystickPaintView { id: view; anchors.fill: parent; provider: paint.provider }
}
