import QtQuick
import QtQuick.Controls
import Padbench

// The row of the test-page buttons. The selected one is drawn in primary, the others in
// secondary container.
Row {
    id: row
    property int selectedIndex: 1
    // One action per button, left to right.
    property var actions: [() => {}, () => {}, () => {}, () => {}, () => {}]

    readonly property var entries: [
        { index: 1, label: App.s.pollRateTest, icon: "trendingUp" },
        { index: 2, label: App.s.rumbleTest, icon: "vibration" },
        { index: 3, label: App.s.paceTest, icon: "linearScale" },
        { index: 4, label: App.s.stickCheck, icon: "adjust" },
        { index: 5, label: App.s.buttonsTest, icon: "videogameAsset" }
    ]

    // Keyboard focus to the button at `i` (0-based), if there is one.
    function moveFocus(i) {
        const target = buttons.itemAt(i)
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: buttons
        model: row.entries
        // A button for the keyboard too: Tab reaches it, Space or Enter presses it, the arrow
        // keys move to its neighbours; a screen reader hears it as a tab with its label.
        delegate: AbstractButton {
            id: cell
            required property var modelData
            required property int index
            readonly property bool selected: row.selectedIndex === modelData.index
            objectName: "navButton" + modelData.index
            width: 150 + 2 * 10
            height: 80
            padding: 0
            focusPolicy: Qt.StrongFocus
            activeFocusOnTab: true
            text: modelData.label
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.label
            Accessible.selected: selected
            background: null
            contentItem: null
            onClicked: {
                row.selectedIndex = cell.modelData.index
                row.actions[cell.modelData.index - 1]()
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onLeftPressed: row.moveFocus(index - 1)
            Keys.onRightPressed: row.moveFocus(index + 1)

            Elevation { source: face }
            Rectangle {
                id: face
                objectName: "navFace"
                x: 10
                width: 150
                height: 80
                radius: Style.kNavBtnShape
                color: cell.selected ? Style.primary : Style.secondaryContainer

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
                FocusRing { control: cell; cornerRadius: face.radius }
            }
        }
    }
}
