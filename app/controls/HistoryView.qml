import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// The run history over the whole window: the stored runs newest first (date, pad, test, headline
// figure, note), a filter by test, a delete with a confirmation, and the comparison of two ticked
// runs of the same test. Everything shown comes from App.history and its comparison; this file
// only draws them.
Popup {
    id: view
    readonly property HistoryListModel history: App.history
    readonly property RunComparisonModel comparison: history.comparison
    readonly property alias list: list
    readonly property alias compareButton: compareButton
    readonly property alias comparisonTable: comparisonTable
    readonly property alias confirmDelete: confirmDelete
    readonly property alias closeButton: closeButton
    // The filter buttons' kinds, in order.
    readonly property var kinds: ["", "pollrate", "pace", "stick"]
    property bool comparing: false

    objectName: "historyView"
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    z: 1
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    onAboutToShow: {
        comparing = false
        failure.error = ""
        history.shown = true
        history.reload()
    }
    onClosed: history.shown = false
    Component.onDestruction: if (visible) history.shown = false

    component Cell: Text {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 14
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    component HeaderCell: Cell {
        font.weight: Font.Bold
        opacity: 0.75
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            spacing: 16
            Text {
                objectName: "historyTitle"
                text: App.s.history
                color: Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 22
                font.weight: Font.Black
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: view.kinds
                delegate: Button {
                    required property string modelData
                    objectName: "historyKind_" + (modelData.length ? modelData : "all")
                    flat: true
                    checkable: true
                    checked: view.history.kindFilter === modelData
                    text: modelData === "pollrate" ? App.s.pollRateTest
                        : modelData === "pace" ? App.s.paceTest
                        : modelData === "stick" ? App.s.stickCheck : App.s.historyAll
                    font.family: Style.body.family
                    font.pixelSize: 13
                    onClicked: {
                        view.comparing = false
                        view.history.kindFilter = modelData
                    }
                }
            }
        }

        RowLayout {
            id: header
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 12
            Item { Layout.preferredWidth: 40 }
            HeaderCell { Layout.preferredWidth: 130; text: App.s.historyDate }
            HeaderCell { Layout.preferredWidth: 170; text: App.s.historyPad }
            HeaderCell { Layout.preferredWidth: 150; text: App.s.historyKind }
            HeaderCell { Layout.preferredWidth: 110; text: App.s.historyResult }
            HeaderCell { Layout.fillWidth: true; text: App.s.historyNote }
            Item { Layout.preferredWidth: 70 }
        }

        ListView {
            id: list
            objectName: "historyList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            clip: true
            model: view.history
            spacing: 2
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: row
                required property int index
                required property var runId
                required property string time
                required property string pad
                required property string kindText
                required property string headline
                required property string note
                required property bool checked
                width: ListView.view.width
                height: 44
                radius: 6
                color: row.checked ? Style.secondaryContainer : Style.surfaceContainerLow

                RowLayout {
                    anchors.fill: parent
                    anchors.rightMargin: 4
                    spacing: 12
                    // A tick box of the theme's colours (drawn here: the style's own keeps its
                    // glyph texture for the whole process).
                    AbstractButton {
                        id: tick
                        objectName: "historyTick"
                        Layout.preferredWidth: 40
                        Layout.fillHeight: true
                        checkable: true
                        checked: row.checked
                        onToggled: view.history.setChecked(row.index, checked)
                        contentItem: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                radius: 3
                                color: tick.checked ? Style.primary : "transparent"
                                border.width: 2
                                border.color: tick.checked ? Style.primary : Style.colorOnSurface
                                Icon {
                                    anchors.centerIn: parent
                                    visible: tick.checked
                                    name: "check"
                                    size: 18
                                    color: Style.colorOnPrimary
                                }
                            }
                        }
                    }
                    Cell { Layout.preferredWidth: 130; text: row.time }
                    Cell { Layout.preferredWidth: 170; text: row.pad }
                    Cell { Layout.preferredWidth: 150; text: row.kindText }
                    Cell { objectName: "historyHeadline"; Layout.preferredWidth: 110; text: row.headline; font.weight: Font.Bold }
                    TextField {
                        objectName: "historyNoteField"
                        Layout.fillWidth: true
                        text: row.note
                        maximumLength: 80
                        placeholderText: App.s.historyNote
                        font.family: Style.body.family
                        font.pixelSize: 13
                        selectByMouse: true
                        // Enter and leaving the field both save.
                        onEditingFinished: view.history.setNote(row.index, text)
                    }
                    Button {
                        objectName: "historyDelete"
                        Layout.preferredWidth: 70
                        flat: true
                        text: App.s.historyDelete
                        font.family: Style.body.family
                        font.pixelSize: 13
                        onClicked: confirmDelete.ask(row.index)
                    }
                }
            }

            Cell {
                objectName: "historyEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: App.s.historyEmpty
                opacity: 0.75
            }
        }

        // The two ticked runs side by side: a row a figure, the older run first.
        ColumnLayout {
            id: comparisonTable
            objectName: "historyComparison"
            visible: view.comparing && view.comparison.count > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                HeaderCell { Layout.preferredWidth: 160; text: App.s.historyFigure }
                HeaderCell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: view.comparison.firstTitle }
                HeaderCell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: view.comparison.secondTitle }
                HeaderCell { Layout.preferredWidth: 140; text: App.s.historyDifference }
            }
            Repeater {
                model: view.comparison
                delegate: RowLayout {
                    required property string label
                    required property string first
                    required property string second
                    required property string difference
                    Layout.fillWidth: true
                    spacing: 12
                    Cell { Layout.preferredWidth: 160; text: parent.label }
                    Cell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: parent.first }
                    Cell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: parent.second }
                    Cell { objectName: "historyDifference"; Layout.preferredWidth: 140; text: parent.difference; font.weight: Font.Bold }
                }
            }
        }

        // A note or a delete the file did not take (the screen's notices lie under the view).
        Cell {
            id: failure
            objectName: "historyFailure"
            property string error
            visible: error.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: visible ? App.s.historyChangeFailed.arg(error) : ""
            color: Style.error
            wrapMode: Text.WordWrap
            Connections {
                target: view.history
                function onChangeFailed(error) { failure.error = error }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 12
            spacing: 16
            Cell {
                Layout.fillWidth: true
                text: App.s.historyCompareHint
                wrapMode: Text.WordWrap
                opacity: 0.75
            }
            BeginButton {
                id: compareButton
                objectName: "historyCompare"
                label: App.s.historyCompare
                callback: view.history.canCompare ? () => { view.comparing = view.history.compare() } : null
            }
            BeginButton {
                id: closeButton
                objectName: "historyClose"
                label: App.s.historyClose
                callback: () => view.close()
            }
        }
    }

    // Asks before a run is deleted; nothing is deleted without the second press.
    Dialog {
        id: confirmDelete
        objectName: "historyDeleteConfirm"
        property int row: -1
        function ask(index) {
            row = index
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        // Over the view, which itself lies over the page's notices.
        z: 2
        modal: true
        padding: 20
        enter: null
        exit: null
        background: Rectangle { color: Style.surface; radius: 12; border.color: Style.primary }
        contentItem: ColumnLayout {
            spacing: 16
            Cell {
                Layout.maximumWidth: 360
                text: App.s.historyDeleteConfirm
                wrapMode: Text.WordWrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 12
                Button {
                    objectName: "historyDeleteCancel"
                    flat: true
                    text: App.s.historyCancel
                    onClicked: confirmDelete.close()
                }
                BeginButton {
                    objectName: "historyDeleteConfirmButton"
                    label: App.s.historyDelete
                    callback: () => {
                        view.comparing = false
                        view.history.remove(confirmDelete.row)
                        confirmDelete.close()
                    }
                }
            }
        }
    }
}
