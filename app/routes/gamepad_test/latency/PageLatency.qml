import QtQuick
import QtQuick.Controls
import Padbench

// The latency mode of the button check: the rig's port, the button it is wired to, the number of
// presses and the connection; the self-test first, then Begin; while a run goes, its progress and
// running median; then the figures of press and release, the histogram, latency against press
// phase, and what the run counted (early, missed, the clock mapping's bound). The holder comes
// from the test screen, so that a self-test and a result stay when the page goes.
Item {
    id: page
    property LatencyProvider holder: null
    readonly property alias portBox: portBox
    readonly property alias selfTestButton: selfTestButton
    readonly property alias beginButton: beginButton
    readonly property alias body: body

    Component.onDestruction: if (holder) holder.leavePage()

    Connections {
        target: page.holder
        function onNoticeChanged() {
            if (page.holder.notice !== "")
                Notice.snackBar(page, page.holder.notice)
        }
    }

    component Label: NamedText {
        color: Style.secondary
        font.family: Style.body.family
        font.pixelSize: 13
        font.weight: Font.Bold
        verticalAlignment: Text.AlignVCenter
    }
    component Line: NamedText {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    // The page scrolls in a window shorter than its result.
    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.latencyTitle

        // Where the checklist has them, so that the switch stays in place between the two modes.
        PadUnderTestLabel {
            x: 20
            y: 7
            width: parent.width - 260
        }
        ButtonsModeSwitch {
            x: parent.width - width - 20
            y: 2
            holder: page.holder
        }

        // Port, button, presses, connection.
        Row {
            id: firstRow
            x: 20
            y: 36
            spacing: 10
            height: 36
            Label { height: parent.height; text: App.s.latencyPort }
            ComboBox {
                id: portBox
                objectName: "portBox"
                width: 250
                height: 36
                editable: true
                enabled: page.holder && !page.holder.running
                model: page.holder ? page.holder.ports : []
                editText: page.holder ? page.holder.port : ""
                Accessible.name: App.s.latencyPort + ": " + editText
                ToolTip.visible: hovered
                ToolTip.text: App.s.latencyPortHint
                onAccepted: if (page.holder) page.holder.port = editText
                onActivated: index => { if (page.holder) page.holder.port = textAt(index) }
                onActiveFocusChanged: if (!activeFocus && page.holder) page.holder.port = editText
                font.family: Style.body.family
                font.pixelSize: 13
                // The box's own text field, named: a screen reader reaches it as the place to type a port.
                contentItem: TextField {
                    leftPadding: 8
                    rightPadding: portBox.indicator.width
                    text: portBox.editText
                    onTextEdited: portBox.editText = text
                    onAccepted: portBox.accepted()
                    enabled: portBox.enabled
                    selectByMouse: true
                    background: null
                    font: portBox.font
                    color: Style.colorOnSurface
                    verticalAlignment: Text.AlignVCenter
                    Accessible.name: App.s.latencyPort
                }
            }
            SamplesButton {
                objectName: "refreshPorts"
                width: 72
                height: 36
                text: App.s.latencyRefresh
                value: 0
                selected: 1
                enabled: page.holder && !page.holder.running
                onClicked: page.holder.refreshPorts()
            }
            Item { width: 14; height: 1 }
            Label { height: parent.height; text: App.s.latencyButton }
            ComboBox {
                id: buttonBox
                objectName: "buttonBox"
                width: 120
                height: 36
                enabled: page.holder && !page.holder.running
                model: page.holder ? page.holder.buttonLabels : []
                currentIndex: page.holder ? page.holder.button : 0
                displayText: page.holder ? (page.holder.buttonLabels[page.holder.button] ?? "") : ""
                onActivated: index => page.holder.button = index
                Accessible.name: App.s.latencyButton + ": " + displayText
                FocusRing { control: buttonBox; anchors.margins: 2 }
                font.family: Style.body.family
                font.pixelSize: 13
                contentItem: Text {
                    leftPadding: 8
                    rightPadding: buttonBox.indicator.width
                    text: buttonBox.displayText
                    color: Style.colorOnSurface
                    font: buttonBox.font
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
            }
        }

        Row {
            id: secondRow
            x: 20
            y: firstRow.y + firstRow.height + 10
            spacing: 6
            height: 36
            Label { height: parent.height; text: App.s.latencyPresses }
            Repeater {
                model: [100, 300, 1000]
                delegate: SamplesButton {
                    required property int modelData
                    width: 56
                    height: 36
                    text: String(modelData)
                    value: modelData
                    selected: page.holder ? page.holder.presses : 1000
                    enabled: page.holder && !page.holder.running
                    Accessible.name: App.s.latencyPresses + " " + modelData
                    onClicked: page.holder.presses = modelData
                }
            }
            Item { width: 10; height: 1 }
            Label { height: parent.height; text: App.s.latencyConnection }
            Repeater {
                model: [App.s.connectionCable, App.s.connectionBluetooth, App.s.connectionDongle]
                delegate: SamplesButton {
                    required property string modelData
                    required property int index
                    width: 96
                    height: 36
                    text: modelData
                    value: index
                    selected: page.holder ? page.holder.connection : 0
                    enabled: page.holder && !page.holder.running
                    Accessible.name: App.s.latencyConnection + " " + modelData
                    onClicked: page.holder.connection = index
                }
            }
        }
        Row {
            x: parent.width - width - 20
            y: secondRow.y
            spacing: 10
            BeginButton {
                id: selfTestButton
                objectName: "selfTestButton"
                label: App.s.latencySelfTest
                callback: page.holder && !page.holder.running ? () => page.holder.beginSelfTest() : null
            }
            BeginButton {
                id: beginButton
                objectName: "latencyBegin"
                label: page.holder && page.holder.running ? App.s.stop : App.s.begin
                callback: !page.holder ? null
                          : page.holder.running ? () => page.holder.reset()
                          : () => page.holder.begin()
            }
        }

        // Where the run is; before any run, what to do.
        Item {
            id: status
            x: 20
            y: secondRow.y + secondRow.height + 12
            width: parent.width - 40
            height: 30
            ProgressBar {
                id: progress
                objectName: "latencyProgress"
                width: parent.width
                y: 0
                visible: page.holder && page.holder.running
                from: 0
                to: page.holder ? Math.max(1, page.holder.pressesPlanned) : 1
                value: page.holder ? page.holder.pressesDone : 0
                Accessible.name: page.holder ? page.holder.progressText : ""
            }
            Line {
                objectName: "statusText"
                y: 10
                width: parent.width
                text: !page.holder ? ""
                      : page.holder.running ? page.holder.progressText + (page.holder.medianSoFarText !== "" ? "   ·   " + page.holder.medianSoFarText : "")
                      : !page.holder.selfTestPassed && !page.holder.selfTestFailed ? page.holder.selfTestText + " " + App.s.latencyPadTips
                      : page.holder.selfTestText
                color: page.holder && page.holder.selfTestFailed && !page.holder.running ? Style.error : Style.colorOnSurface
            }
        }

        // The result: the figures at the left, the charts at the right, what was counted below both.
        LatencyFigureCard {
            id: figures
            objectName: "latencyFigures"
            x: 20
            y: status.y + status.height + 4
            width: 300
            holder: page.holder
            visible: page.holder && page.holder.hasResult
        }
        Line {
            id: summary
            objectName: "summaryText"
            x: 20
            y: figures.y + figures.height + 6
            width: 300
            visible: figures.visible
            text: page.holder ? page.holder.summaryText : ""
        }
        Column {
            id: charts
            x: 340
            y: figures.y
            width: parent.width - 360
            spacing: 4
            visible: figures.visible
            LatencyChart {
                objectName: "latencyHistogram"
                width: parent.width
                height: 128
                provider: page.holder
                color: Style.primary
                secondColor: Style.secondary
                axisColor: Style.secondary
                textColor: Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 11
                xTitle: App.s.latencyAxisMs
                yTitle: App.s.latencyAxisCount
                Accessible.role: Accessible.Chart
                Accessible.name: App.s.latencyHistogram
            }
            LatencyChart {
                objectName: "latencyScatter"
                width: parent.width
                height: 128
                visible: page.holder && !page.holder.resultIsSelfTest
                provider: page.holder
                scatter: true
                color: Style.primary
                axisColor: Style.secondary
                textColor: Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 11
                xTitle: App.s.latencyPhaseAxis
                yTitle: App.s.latencyAxisMs
                emptyText: page.holder ? page.holder.gridText : ""
                Accessible.role: Accessible.Chart
                Accessible.name: App.s.latencyScatter + ". " + (page.holder ? page.holder.gridText : "")
            }
        }
        Column {
            x: 20
            y: Math.max(charts.y + charts.height, summary.y + summary.height) + 6
            width: parent.width - 40
            spacing: 2
            visible: figures.visible
            Line { objectName: "gridText"; width: parent.width; text: page.holder ? page.holder.gridText : ""; visible: text !== "" }
            Line { objectName: "countsText"; width: parent.width; text: page.holder ? page.holder.countsText : "" }
            Line { objectName: "boundText"; width: parent.width; text: page.holder ? page.holder.boundText : "" }
        }
    }
}
