import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Padbench

// The run history over the whole window: the stored runs newest first (date and test, pad, what
// each measured and how, note), filters by test and by controller, a delete with a confirmation, one ticked run
// opened again in its own view or exported as its page saves it, the whole history exported, and
// the comparison of two ticked runs of the same test (two report-rate runs also as their two
// histograms in one chart). Everything shown comes from App.history and its comparison; this file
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
    readonly property alias openButton: openButton
    readonly property alias exportButton: exportButton
    readonly property alias padFilter: padFilter
    readonly property alias overlay: overlay
    readonly property alias status: status
    // The view of the run opened, while it is open.
    property Popup openedRun: null
    // The filter buttons' kinds, in order.
    readonly property var kinds: ["", "pollrate", "pace", "stick", "buttons", "latency"]
    property bool comparing: false

    objectName: "historyView"
    // The style's controls in the theme's colours (a flat button's label, a field's text).
    Material.theme: Style.isDark ? Material.Dark : Material.Light
    Material.foreground: Style.colorOnSurface
    Material.accent: Style.primary
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    z: 1
    padding: 0
    closePolicy: Popup.CloseOnEscape
    // The view takes the keyboard while open (Tab moves within it, Escape closes it).
    focus: true
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    onAboutToShow: {
        comparing = false
        status.error = ""
        status.notice = ""
        history.shown = true
        history.reload()
    }
    onClosed: history.shown = false
    Component.onDestruction: {
        if (visible)
            history.shown = false
        if (openedRun)
            openedRun.destroy()
    }

    // The only ticked run, opened in its own view: a report-rate run in the distribution view, a
    // pace run in the large chart, a stick-check run in the stick's panel, a button check as its
    // summary, a latency run as its page's figures and charts.
    function openTicked() {
        const row = history.tickedRow()
        const kind = row >= 0 ? history.openRun(row) : ""
        // Loaded by their addresses: each view's drawer opens this view in turn, and a type may not
        // hold itself.
        const views = {
            pollrate: ["../routes/gamepad_test/pollrate/PollrateDistributionView.qml",
                       { distribution: history.openedDistribution }],
            pace: ["../routes/gamepad_test/resolution/JoystickChartBig.qml",
                   { provider: history.openedPace,
                     samplesText: Qt.binding(() => (App.s.samplesOf, history.openedPaceSamplesText())) }],
            stick: ["../routes/gamepad_test/stick_check/StoredStickView.qml",
                    { provider: history.openedStick, stickIndex: history.openedStickIndex,
                      triggerIndex: history.openedTrigger }],
            buttons: ["../routes/gamepad_test/buttons/StoredButtonsView.qml",
                      { items: history.openedItems, figures: history.openedFigures }],
            latency: ["../routes/gamepad_test/latency/StoredLatencyView.qml", { holder: history.openedLatency }]
        }
        if (!views[kind])
            return
        const component = Qt.createComponent(Qt.resolvedUrl(views[kind][0]))
        const properties = Object.assign({
            caption: history.openedTitle,
            // Over the history view.
            z: 2
        }, views[kind][1])
        const shown = component.createObject(Overlay.overlay, properties)
        if (!shown) {
            console.warn(component.errorString())
            return
        }
        shown.closed.connect(() => {
            if (view && view.openedRun === shown)
                view.openedRun = null
            shown.destroy()
        })
        openedRun = shown
        openedRun.open()
    }

    // A text of the view, read by a screen reader on its own; the cells of a row or of a line of
    // the comparison are left out where the row or line says them whole.
    component Cell: NamedText {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 14
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    // A column head, read as one by a screen reader.
    component HeaderCell: Cell {
        Accessible.role: Accessible.ColumnHeader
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
            Cell {
                objectName: "historyTitle"
                Accessible.role: Accessible.Heading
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
                        : modelData === "stick" ? App.s.stickCheck
                        : modelData === "buttons" ? App.s.buttonsTest
                        : modelData === "latency" ? App.s.historyKindLatency : App.s.historyAll
                    font.family: Style.body.family
                    font.pixelSize: 13
                    font.capitalization: Font.MixedCase
                    onClicked: {
                        view.comparing = false
                        view.history.kindFilter = modelData
                    }
                    Accessible.name: text
                    FocusRing { anchors.margins: 2 }
                }
            }
        }

        // The controller filter, and the whole history's export.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 12
            Cell { text: App.s.historyPad }
            ComboBox {
                id: padFilter
                objectName: "historyPadFilter"
                Layout.preferredWidth: 300
                textRole: "name"
                valueRole: "identity"
                font.family: Style.body.family
                font.pixelSize: 13
                font.capitalization: Font.MixedCase
                model: [{ identity: "", name: App.s.historyAllPads }].concat(view.history.pads)
                currentIndex: Math.max(0, indexOfValue(view.history.padFilter))
                onActivated: {
                    view.comparing = false
                    view.history.padFilter = currentValue
                }
                Accessible.name: App.s.historyPad + ": " + displayText
                FocusRing { control: padFilter; anchors.margins: 2 }
                // The chosen pad as plain text (the style's read-only text field would be a second,
                // nameless control for a screen reader), placed as the style places it.
                contentItem: Text {
                    leftPadding: padFilter.mirrored ? 0 : 12
                    rightPadding: padFilter.mirrored ? 12 : 0
                    text: padFilter.displayText
                    font: padFilter.font
                    color: Style.colorOnSurface
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "historyExportCsv"
                Accessible.name: text
                FocusRing { anchors.margins: 2 }
                flat: true
                text: App.s.historyExportCsv
                font.family: Style.body.family
                font.pixelSize: 13
                font.capitalization: Font.MixedCase
                onClicked: view.history.exportHistory("csv")
            }
            Button {
                objectName: "historyExportJson"
                Accessible.name: text
                FocusRing { anchors.margins: 2 }
                flat: true
                text: App.s.historyExportJson
                font.family: Style.body.family
                font.pixelSize: 13
                font.capitalization: Font.MixedCase
                onClicked: view.history.exportHistory("json")
            }
        }

        RowLayout {
            id: header
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 10
            Item { Layout.preferredWidth: 40 }
            HeaderCell { Layout.preferredWidth: 144; text: App.s.historyDate + " · " + App.s.historyKind }
            HeaderCell { Layout.preferredWidth: 140; text: App.s.historyPad }
            HeaderCell { Layout.preferredWidth: 280; text: App.s.historyResult }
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
            ScrollBar.vertical: ScrollBar { Accessible.name: App.s.historyListName }

            delegate: Rectangle {
                id: row
                required property int index
                required property var runId
                required property string time
                required property string pad
                required property string kindText
                required property string headline
                required property string detail
                required property string note
                required property bool checked
                width: ListView.view.width
                height: 64
                // The keyboard went to a control of this row: the list shows it whole.
                function bringIntoView() { list.positionViewAtIndex(index, ListView.Contain) }
                radius: 6
                color: row.checked ? Style.secondaryContainer : Style.surfaceContainerLow

                RowLayout {
                    anchors.fill: parent
                    anchors.rightMargin: 4
                    spacing: 10
                    // A tick box of the theme's colours (drawn here: the style's own keeps its
                    // glyph texture for the whole process).
                    AbstractButton {
                        id: tick
                        objectName: "historyTick"
                        // The row read whole where the keyboard lands on it.
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: row.time + ", " + row.pad + ", " + row.kindText + ", " + row.headline
                                         + ", " + row.detail + (row.note.length > 0 ? ", " + row.note : "")
                        Layout.preferredWidth: 40
                        Layout.fillHeight: true
                        checkable: true
                        checked: row.checked
                        onToggled: view.history.setChecked(row.index, checked)
                        onActiveFocusChanged: if (activeFocus) row.bringIntoView()
                        FocusRing { control: tick; anchors.margins: 4 }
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
                    // When, and which test: the date over the test's name.
                    ColumnLayout {
                        Layout.preferredWidth: 144
                        Layout.maximumWidth: 144
                        spacing: 2
                        Cell { objectName: "historyTime"; Layout.fillWidth: true; text: row.time; Accessible.ignored: true }
                        Cell {
                            objectName: "historyKindText"
                            Accessible.ignored: true
                            Layout.fillWidth: true
                            text: row.kindText
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                        }
                    }
                    // A name too long even for three lines is cut, and shown whole on hovering.
                    Cell {
                        id: padName
                        objectName: "historyPadName"
                        Accessible.ignored: true
                        Layout.preferredWidth: 140
                        Layout.maximumWidth: 140
                        text: row.pad
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        font.pixelSize: 12
                        HoverHandler { id: padHover }
                        ToolTip.visible: padName.truncated && padHover.hovered
                        ToolTip.text: row.pad
                    }
                    // What the run measured, and under it how.
                    ColumnLayout {
                        Layout.preferredWidth: 280
                        Layout.maximumWidth: 280
                        spacing: 2
                        Cell {
                            objectName: "historyHeadline"
                            Accessible.ignored: true
                            Layout.fillWidth: true
                            text: row.headline
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                        }
                        Cell {
                            objectName: "historyDetail"
                            Accessible.ignored: true
                            Layout.fillWidth: true
                            text: row.detail
                            font.pixelSize: 12
                            opacity: 0.85
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                        }
                    }
                    TextField {
                        objectName: "historyNoteField"
                        Layout.fillWidth: true
                        text: row.note
                        maximumLength: 80
                        placeholderText: App.s.historyNote
                        // The style's hint colour is too faint to read.
                        placeholderTextColor: Qt.alpha(Style.colorOnSurface, 0.7)
                        color: Style.colorOnSurface
                        Accessible.name: App.s.historyNote
                        onActiveFocusChanged: if (activeFocus) row.bringIntoView()
                        font.family: Style.body.family
                        font.pixelSize: 13
                        font.capitalization: Font.MixedCase
                        selectByMouse: true
                        // Enter and leaving the field both save.
                        onEditingFinished: view.history.setNote(row.index, text)
                    }
                    Button {
                        id: deleteButton
                        objectName: "historyDelete"
                        Accessible.name: text + ", " + row.time
                        FocusRing { control: deleteButton; anchors.margins: 2 }
                        onActiveFocusChanged: if (activeFocus) row.bringIntoView()
                        Layout.preferredWidth: 70
                        flat: true
                        text: App.s.historyDelete
                        font.family: Style.body.family
                        font.pixelSize: 13
                        font.capitalization: Font.MixedCase
                        onClicked: confirmDelete.ask(row.index)
                    }
                }
            }

            // No runs, or none that could be read: then the list is not the history, and says why.
            Cell {
                objectName: "historyEmpty"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 40)
                visible: list.count === 0
                text: view.history.readError.length > 0 ? App.s.historyReadFailed.arg(view.history.readError)
                                                        : App.s.historyEmpty
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                horizontalAlignment: Text.AlignHCenter
                opacity: view.history.readError.length > 0 ? 1 : 0.75
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // The two ticked runs side by side: how each was made, then a row a figure, the older run
        // first; above them what keeps the two from comparing like for like, when something does.
        ColumnLayout {
            id: comparisonTable
            objectName: "historyComparison"
            visible: view.comparing && view.comparison.count > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 2
            Cell {
                id: comparisonNote
                objectName: "historyComparisonNote"
                visible: view.comparison.note.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: view.comparison.note
                color: Style.error
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                HeaderCell { Layout.preferredWidth: 200; text: App.s.historyFigure }
                // A long pad name wraps.
                HeaderCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.maximumWidth: (comparisonTable.width - 200 - 110 - 3 * 12) / 2
                    text: view.comparison.firstTitle
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                }
                HeaderCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.maximumWidth: (comparisonTable.width - 200 - 110 - 3 * 12) / 2
                    text: view.comparison.secondTitle
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                }
                HeaderCell { Layout.preferredWidth: 110; text: App.s.historyDifference }
            }
            Repeater {
                model: view.comparison
                delegate: RowLayout {
                    required property string key
                    required property string label
                    required property string first
                    required property string second
                    required property string difference
                    objectName: "historyComparisonRow_" + key
                    Layout.fillWidth: true
                    spacing: 12
                    // Read as one line: "Median rate: 998.100 Hz | 249.600 Hz, -748.500 Hz"; the
                    // method row has no difference.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: label + ": " + first + " | " + second + (difference.length > 0 ? ", " + difference : "")
                    // Said by the line.
                    Cell { Layout.preferredWidth: 200; text: parent.label; Accessible.ignored: true }
                    Cell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: parent.first; Accessible.ignored: true }
                    Cell { Layout.fillWidth: true; Layout.preferredWidth: 1; text: parent.second; Accessible.ignored: true }
                    Cell {
                        objectName: "historyDifference"
                        Layout.preferredWidth: 110
                        text: parent.difference
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                }
            }
        }

        // Two report-rate runs: both histograms in one chart, the older run first.
        HistogramOverlayItem {
            id: overlay
            objectName: "historyOverlay"
            visible: comparisonTable.visible && view.history.firstDistribution.ready
            Layout.fillWidth: true
            Layout.preferredHeight: 180
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            first: view.history.firstDistribution
            second: view.history.secondDistribution
            firstTitle: view.comparison.firstTitle
            secondTitle: view.comparison.secondTitle
            firstColor: Style.primary
            secondColor: Style.error
            axisColor: Style.colorOnSurface
            textColor: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
            xTitle: App.s.intervalMs
            yTitle: App.s.historyShare
            outliersLeftOut: App.s.historyOutliersLeftOut
            Accessible.role: Accessible.Chart
            Accessible.name: App.s.historyOverlay
        }

        // A note or a delete the file did not take, and what became of an export (the screen's
        // notices lie under the view).
        Cell {
            id: status
            objectName: "historyFailure"
            property string error
            property string notice
            property bool saved: false
            visible: text.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: error.length > 0 ? App.s.historyChangeFailed.arg(error) : notice
            color: error.length > 0 || !saved ? Style.error : Style.colorOnSurface
            wrapMode: Text.WordWrap
            Connections {
                target: view.history
                function onChangeFailed(error) {
                    status.notice = ""
                    status.error = error
                }
                function onSaveFinished(saved, notice, folder) {
                    status.error = ""
                    status.saved = saved
                    status.notice = notice
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 12
            spacing: 16
            Cell {
                objectName: "historyHint"
                Layout.fillWidth: true
                text: view.history.checkedCount === 0 ? App.s.historyOpenHint : App.s.historyCompareHint
                wrapMode: Text.WordWrap
                opacity: 0.75
            }
            BeginButton {
                id: openButton
                objectName: "historyOpen"
                label: App.s.historyOpen
                callback: view.history.checkedCount === 1 && view.history.count >= 0
                          && view.history.tickedRow() >= 0
                          ? () => view.openTicked() : null
            }
            BeginButton {
                id: exportButton
                objectName: "historyExportRun"
                label: App.s.historyExportRun
                callback: view.history.checkedCount === 1 && view.history.count >= 0 && view.history.tickedRow() >= 0
                          ? () => view.history.exportRun(view.history.tickedRow()) : null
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
        // Over the view, which itself lies over the page's notices; it takes the keyboard while
        // it asks.
        z: 2
        modal: true
        focus: true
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
                    Accessible.name: text
                    FocusRing { anchors.margins: 2 }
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
