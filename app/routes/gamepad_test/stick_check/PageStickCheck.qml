import QtQuick
import Padbench

// The stick check page: the pad under test's two sticks side by side, each with its live plot and
// its two measurements. The page owns its holder; leaving the page ends both measurements, and
// coming back starts over. Begin without a pad, and a measurement abandoned because the pad went,
// are told in the notice bar.
Item {
    id: page
    readonly property StickCheckHolder provider: App.createStickCheck(page)
    readonly property alias leftPanel: leftPanel
    readonly property alias rightPanel: rightPanel
    readonly property alias padLabel: padLabel

    Connections {
        target: page.provider
        function onNeedsPad() { Notice.snackBar(page, App.s.stickCheckNeedsPad) }
        function onAbandoned(unplugged) {
            Notice.snackBar(page, unplugged ? App.s.stickCheckAbandonedUnplugged : App.s.stickCheckAbandonedChanged)
        }
    }

    PadUnderTestLabel {
        id: padLabel
        x: 20
        y: 1
        width: parent.width - 40
    }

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
