import QtQuick
import QtQuick.Controls
import Padbench

// The pace table: a header, then one 30-pixel row per entry, kept scrolled so that the row of the
// latest line is the bottom row of the view. Row 0 holds the first value, which no pace is taken
// from. A complete run puts up the notice with the Save Data action.
Column {
    id: table
    property ResolutionProvider provider
    readonly property alias view: view

    readonly property int rowHeight: 30
    readonly property var columnWidths: [50, 65, 65, 100]

    component Cell: Text {
        height: parent.height
        color: Style.colorOnSurface
        font: Style.body
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // Jumps without animation so that the newest row sits at the bottom of the view.
    function _jumpToLatest() {
        if (!provider)
            return
        const range = Math.max(0, view.contentHeight - view.height)
        view.contentY = Math.max(0, Math.min(rowHeight * provider.receivedCount - view.height, range))
    }

    // A complete run: the notice with the Save Data action stays until the user closes it or the
    // run ends (Reset, another axis or sample count, leaving the page). Saving shows where the
    // file went for a moment; the notice then comes back, so the run can be saved again.
    readonly property alias completionNotice: completionNotice
    StandingNotice {
        id: completionNotice
        shown: table.provider !== null && table.provider.complete
        text: App.s.alreadyGenerateDataToList
        actionText: App.s.saveDataToLocal
        onActionTriggered: table.provider.saveDataToLocal()
    }

    Connections {
        target: table.provider
        function onReceivedCountChanged() { table._jumpToLatest() }
        function onSampleCountChanged() { table._jumpToLatest() }
        function onTestAxisChanged() { table._jumpToLatest() }
        function onSaveFinished(saved, notice, folder) {
            const target = table.provider
            Notice.saveOutcome(table, saved, notice, folder, () => target.saveDataToLocal())
        }
    }
    // A change of language redraws the page: a complete run shows its notice again.
    Connections {
        target: App.s
        function onTextsChanged() { completionNotice.show() }
    }

    // The header: one title per column over the whole width of the list.
    Rectangle {
        width: view.width
        height: table.rowHeight
        color: Style.primary
        Row {
            anchors.fill: parent
            Repeater {
                model: [App.s.index, App.s.value, App.s.pace, App.s.speed]
                delegate: NamedText {
                    required property string modelData
                    required property int index
                    Accessible.role: Accessible.ColumnHeader
                    width: table.columnWidths[index]
                    height: parent.height
                    text: modelData
                    color: Style.colorOnPrimary
                    font: Style.body
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }

    ListView {
        id: view
        width: 300
        height: 300
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.provider ? table.provider.paceTable : null
        ScrollBar.vertical: ScrollBar { Accessible.name: App.s.paceListName }
        onCountChanged: table._jumpToLatest()

        // A pad that does not move: what to do for the chosen axis, until the first sample comes.
        Rectangle {
            objectName: "stillPadNotice"
            parent: view
            anchors.centerIn: parent
            width: parent.width - 20
            height: stillText.implicitHeight + 20
            radius: 8
            z: 2
            visible: table.provider !== null && table.provider.waitingForMovement
            // Announced as it comes up.
            Accessible.role: Accessible.Notification
            Accessible.name: stillText.text
            color: Style.secondaryContainer
            Text {
                id: stillText
                anchors.centerIn: parent
                width: parent.width - 20
                text: table.provider ? table.provider.stillNotice : ""
                color: Style.colorOnSecondaryContainer
                font: Style.body
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property var value
            required property string valueText
            required property string paceText
            required property string speedText
            required property bool fast

            width: ListView.view.width
            height: table.rowHeight
            // Read as "3: Value 1234, Pace 12, Speed …"; the first row as it shows its value, marked first.
            readonly property string firstText: value === -65535 ? Style.noFigure + "  " + App.s.firstValue
                                                                 : value + "(" + App.s.firstValue + ")"
            Accessible.role: Accessible.ListItem
            Accessible.name: index === 0
                             ? "0: " + firstText
                             : index + ": " + App.s.value + " " + valueText + ", " + App.s.pace + " " + paceText
                               + ", " + App.s.speed + " " + speedText

            Rectangle {
                anchors.fill: parent
                visible: row.index % 2 === 1
                color: Style.surfaceContainerLow
            }

            // Row 0: the first value of the run.
            Row {
                visible: row.index === 0
                height: parent.height
                spacing: 0
                Rectangle {
                    width: table.columnWidths[0]
                    height: parent.height
                    color: Style.secondaryContainer
                    Cell {
                        objectName: "firstIndexCell"
                        width: parent.width
                        text: "0"
                        color: Style.colorOnSecondaryContainer
                    }
                }
                Rectangle {
                    width: table.columnWidths[1] + table.columnWidths[2]
                    height: parent.height
                    color: Style.secondaryContainer
                    Cell {
                        objectName: "firstValueCell"
                        width: parent.width
                        text: row.firstText
                        color: Style.colorOnSecondaryContainer
                    }
                }
            }

            Row {
                visible: row.index > 0
                height: parent.height
                Cell { objectName: "indexCell"; width: table.columnWidths[0]; text: row.index }
                Cell { objectName: "valueCell"; width: table.columnWidths[1]; text: row.valueText }
                Cell { objectName: "paceCell"; width: table.columnWidths[2]; text: row.paceText }
                Cell {
                    objectName: "speedCell"
                    width: table.columnWidths[3]
                    text: row.speedText
                    color: row.fast ? Style.error : Style.colorOnSurface
                }
            }
        }
    }

    // What the speed column measures, and what its red values mean.
    NamedText {
        objectName: "speedLegend"
        width: view.width
        topPadding: 4
        text: App.s.speedLegend
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
