import QtQuick
import Padbench

// The stick check page: the pad under test's two sticks side by side, each with its live plot and
// its two measurements. The page owns its holder; leaving the page ends both measurements, and
// coming back starts over. Begin without a pad, and a measurement abandoned because the pad went,
// are told in the notice bar.
Item {
    id: page
    readonly property StickCheckProvider provider: StickCheckProvider { app: App }
    readonly property alias leftPanel: leftPanel
    readonly property alias rightPanel: rightPanel
    readonly property alias padLabel: padLabel
    readonly property alias body: body

    Connections {
        target: page.provider
        function onNeedsPad() { Notice.snackBar(page, App.s.stickCheckNeedsPad) }
        function onAbandoned(unplugged) {
            Notice.snackBar(page, unplugged ? App.s.stickCheckAbandonedUnplugged : App.s.stickCheckAbandonedChanged)
        }
    }

    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.stickCheck

        PadUnderTestLabel {
            id: padLabel
            x: 20
            y: 10
            width: parent.width - 40
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 32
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
}
