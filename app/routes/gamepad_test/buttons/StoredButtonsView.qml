import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A stored button check over the whole window, read only: the title bar, a line naming the run,
// how many buttons and triggers were checked, which chattered, then every button (checked or
// still to check, its chatter count) and every trigger as the page drew it at the end (where it
// rested, how far it went, full travel or not, a dead zone), and a button back. `items` and
// `figures` are the run's as the history keeps them; the texts are the page's.
Popup {
    id: dialog
    property var items: []
    property var figures: ({})
    property string caption: ""
    readonly property alias backButton: backButton
    readonly property alias summary: summary
    readonly property alias chatterLine: chatterLine
    readonly property alias itemGrid: itemGrid
    readonly property alias triggers: triggers
    readonly property alias drawer: drawer

    readonly property var buttonItems: items.filter(i => i.trigger === undefined)
    // "Y ×2": the buttons that chattered, with their counts, as the page lists them.
    readonly property var chattered: buttonItems.filter(i => i.chatter > 0)
                                                .map(i => (i.label || App.s.buttonsTouchpad) + " ×" + i.chatter)
    // A trigger as the page's bar takes it, at rest as the check ended.
    function triggerFigures(side) {
        const t = items.find(i => i.trigger === side)
        return t ? Object.assign({ has: true, value: t.rest }, t) : ({ has: false })
    }

    objectName: "storedButtonsView"
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    focus: true
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    component Cell: NamedText {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    // A cell of a button's line: one height for all three, whichever script each is in.
    component LineCell: Cell {
        height: 22
        verticalAlignment: Text.AlignVCenter
    }

    contentItem: ColumnLayout {
        spacing: 10

        TitleBar {
            Layout.fillWidth: true
            onMenuRequested: drawer.open()
        }
        Cell {
            objectName: "buttonsCaption"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.caption
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        NamedText {
            Accessible.role: Accessible.Heading
            Layout.leftMargin: 20
            text: App.s.buttonsTest
            color: Style.primary
            font.family: Style.body.family
            font.pixelSize: 18
            font.weight: Font.Black
        }
        Cell {
            id: summary
            objectName: "buttonsSummary"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.leftMargin: 20
            text: App.s.buttonsChecked.arg(dialog.figures.checked ?? 0).arg(dialog.figures.total ?? 0)
            color: (dialog.figures.total ?? 0) > 0 && dialog.figures.checked === dialog.figures.total
                   ? Style.primary : Style.error
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Cell {
            id: chatterLine
            objectName: "buttonsChatterLine"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.chattered.length === 0 ? App.s.buttonsChatterNone
                  : App.s.buttonsChatterSome.arg(dialog.figures.chatter ?? 0).arg(dialog.chattered.join(", "))
            color: dialog.chattered.length === 0 ? Style.colorOnSurface : Style.error
            elide: Text.ElideNone
            wrapMode: Text.Wrap
        }

        // Two columns of buttons, top to bottom.
        Grid {
            id: itemGrid
            objectName: "buttonsItems"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            flow: Grid.TopToBottom
            rows: Math.max(1, Math.ceil(dialog.buttonItems.length / 2))
            columnSpacing: 40
            rowSpacing: 4
            Repeater {
                model: dialog.buttonItems
                delegate: Row {
                    required property var modelData
                    objectName: "item_" + modelData.button
                    spacing: 8
                    LineCell {
                        objectName: "label"
                        width: 90
                        text: parent.modelData.label || App.s.buttonsTouchpad
                        font.weight: Font.Bold
                    }
                    LineCell {
                        objectName: "state"
                        width: 80
                        text: parent.modelData.checked ? App.s.buttonsCheckedMark : App.s.buttonsToCheck
                        color: parent.modelData.checked ? Style.primary : Style.error
                    }
                    LineCell {
                        objectName: "figures"
                        width: 180
                        text: parent.modelData.chatter > 0 ? App.s.buttonsChatter + " ×" + parent.modelData.chatter : ""
                        color: parent.modelData.chatter > 0 ? Style.error : Style.colorOnSurface
                    }
                }
            }
        }
        // The triggers, drawn as the page drew them.
        Row {
            id: triggers
            objectName: "buttonsTriggers"
            visible: dialog.items.some(i => i.trigger !== undefined)
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            spacing: 40
            TriggerBar { objectName: "trigger_left"; figures: dialog.triggerFigures("left") }
            TriggerBar { objectName: "trigger_right"; figures: dialog.triggerFigures("right") }
        }
        Item { Layout.fillHeight: true }
        BeginButton {
            id: backButton
            objectName: "buttonsBack"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            label: App.s.back
            callback: () => dialog.close()
        }
    }

    KorvanDrawer {
        id: drawer
        objectName: "buttonsDrawer"
        // On the side of the title bar's menu button, which opens it.
        edge: Qt.RightEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
