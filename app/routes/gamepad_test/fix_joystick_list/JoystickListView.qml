import QtQuick
import QtQuick.Controls.Material.impl
import Padbench

// Four controller slots on a raised card, 600 x 80, 10 below what comes before.
Item {
    id: view
    property JoystickListProvider provider

    implicitWidth: 600
    implicitHeight: 10 + 80

    Rectangle {
        y: 10
        width: 600
        height: 80
        radius: 12
        color: Style.surface
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 5 }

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
                        title: App.s.controller + (index + 1)
                        name: view.provider ? (view.provider.names[index] ?? "") : ""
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
