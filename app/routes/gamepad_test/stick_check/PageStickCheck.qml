import QtQuick
import Padbench

// The stick check page: both sticks side by side, each with its live plot and its two
// measurements. The page owns its holder, which follows the controller moved last; leaving the
// page ends both measurements, and coming back starts over.
Item {
    id: page
    readonly property StickCheckProvider provider: StickCheckProvider { app: App }
    readonly property alias leftPanel: leftPanel
    readonly property alias rightPanel: rightPanel

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        spacing: 0

        StickPanel {
            id: leftPanel
            objectName: "leftPanel"
            provider: page.provider
            stickIndex: 0
            title: App.s.leftStick
        }
        DividerVertical { barWidth: 2; barHeight: leftPanel.height; leftMargin: 14; rightMargin: 14 }
        StickPanel {
            id: rightPanel
            objectName: "rightPanel"
            provider: page.provider
            stickIndex: 1
            title: App.s.rightStick
        }
    }
}
