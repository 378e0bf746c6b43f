import QtQuick
import Padbench

// Four controller slots on a raised card, 10 below what comes before. The pad under test is
// marked, and a card pressed makes its pad the pad under test. When the pad under test is
// unplugged, the slot it had (or, when another pad has moved into it, the first empty one) shows
// it as unplugged until it comes back or another pad is the pad under test.
Item {
    id: view
    property JoystickListProvider provider
    property PadUnderTest pad

    readonly property var ids: provider ? provider.instanceIds : [-1, -1, -1, -1]
    readonly property var names: provider ? provider.names : ["", "", "", ""]
    // The slot that shows the unplugged pad under test; -1 for none.
    readonly property int goneSlot: {
        if (!pad || !pad.gone)
            return -1
        if (pad.slot >= 0 && pad.slot < 4 && ids[pad.slot] < 0)
            return pad.slot
        for (let i = 0; i < 4; ++i) {
            if (ids[i] < 0)
                return i
        }
        return -1
    }

    implicitWidth: 860
    implicitHeight: 10 + 80

    Elevation { source: listCard }
    Rectangle {
        id: listCard
        y: 10
        width: 860
        height: 80
        radius: 12
        color: Style.surface

        Row {
            anchors.centerIn: parent
            Repeater {
                model: 4
                delegate: Row {
                    required property int index
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    GamePadNameCard {
                        objectName: "nameCard" + index
                        anchors.verticalCenter: parent.verticalCenter
                        title: App.s.controller.arg(index + 1)
                        instanceId: view.ids[index] ?? -1
                        gone: index === view.goneSlot
                        name: gone ? view.pad.name : (view.names[index] ?? "")
                        inTest: view.pad !== null && view.pad.present && instanceId >= 0
                                && instanceId === view.pad.instanceId
                        onClicked: if (instanceId >= 0 && view.pad) view.pad.pick(instanceId)
                    }
                    DividerVertical {
                        visible: index < 3
                        anchors.verticalCenter: parent.verticalCenter
                        barWidth: 3
                        barHeight: 30
                        leftMargin: 8
                        rightMargin: 8
                    }
                }
            }
        }
    }
}
