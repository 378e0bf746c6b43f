import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Padbench

// The row of the test-page buttons. The selected one is drawn in primary, the others in
// secondary container.
Row {
    id: row
    property int selectedIndex: 1
    // One action per button, left to right.
    property var actions: [() => {}, () => {}, () => {}, () => {}]

    readonly property var entries: [
        { index: 1, label: App.s.pollRateTest, icon: "trendingUp" },
        { index: 2, label: App.s.rumbleTest, icon: "vibration" },
        { index: 3, label: App.s.paceTest, icon: "linearScale" },
        { index: 4, label: App.s.stickCheck, icon: "adjust" }
    ]

    Repeater {
        model: row.entries
        delegate: Item {
            id: cell
            required property var modelData
            readonly property bool selected: row.selectedIndex === modelData.index
            objectName: "navButton" + modelData.index
            width: 150 + 2 * 10
            height: 80

            Rectangle {
                id: face
                objectName: "navFace"
                x: 10
                width: 150
                height: 80
                radius: Style.kNavBtnShape
                color: cell.selected ? Style.primary : Style.secondaryContainer
                layer.enabled: true
                layer.effect: ElevationEffect { elevation: 5 }

                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: cell.modelData.icon
                        color: label.color
                    }
                    Text {
                        id: label
                        objectName: "navLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        // Inside the face, 4 clear of each side.
                        width: Math.min(implicitWidth, face.width - 8)
                        elide: Text.ElideRight
                        text: cell.modelData.label
                        color: cell.selected ? Style.colorOnPrimary : Style.secondary
                        font.family: Style.body.family
                        font.pixelSize: 13
                        font.weight: Font.Black
                    }
                }
                TapHandler {
                    onTapped: {
                        row.selectedIndex = cell.modelData.index
                        row.actions[cell.modelData.index - 1]()
                    }
                }
            }
        }
    }
}
