import QtQuick
import Padbench

// The report-rate page: the pad under test across the top, the live left stick, the distribution
// button (once a run is complete) and the sample count on the left, the intervals on the right,
// the figures with Begin/Stop/Reset beside them underneath; all of it scrolls on a short window.
// The holder outlives the page when the test screen hands one in (`holder`): leaving the page
// stops a running sampler, and coming back shows the finished run, or the rows of the stopped one
// with a notice that says so. Without a holder the page makes its own.
Item {
    id: page
    property PollrateProvider holder: null
    readonly property PollrateProvider provider: holder ? holder : App.createPollrate(page)
    readonly property alias samplesBtn: samplesBtn
    readonly property alias durationList: durationList
    readonly property alias resultCard: resultCard
    readonly property alias beginButton: beginButton
    readonly property alias viewDistribution: viewDistribution
    readonly property alias padLabel: padLabel
    readonly property alias methodRow: methodRow
    readonly property alias sensorInstruction: sensorInstruction
    readonly property alias body: body
    readonly property bool padHasSensor: App.padUnderTest !== null && App.padUnderTest.present && App.padUnderTest.hasSensor
    readonly property bool sensorOutOfReach: App.padUnderTest !== null && App.padUnderTest.present
                                             && App.padUnderTest.sensorUnreachable

    // A pad whose motion sensor SDL cannot read: say why, once for each pad that shows up so.
    function tellSensorOutOfReach() {
        if (sensorOutOfReach)
            Notice.snackBar(page, App.s.sensorUnreachable)
    }
    onSensorOutOfReachChanged: tellSensorOutOfReach()

    // A run that stops before its count (no controller, the sampler gone) says why.
    Connections {
        target: page.provider
        function onStoppedChanged() {
            if (page.provider.stopNotice !== "")
                Notice.snackBar(page, page.provider.stopNotice)
        }
    }
    // Back on the page after a run was stopped (by leaving it, or a pad that went): say so again.
    Component.onCompleted: {
        if (provider.stopNotice !== "")
            Notice.snackBar(page, provider.stopNotice)
        else
            tellSensorOutOfReach()
    }
    Component.onDestruction: provider.leavePage()

    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.pollRateTest

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            spacing: 8

            // The pad this page measures, across the page: a long name has the width of both columns.
            PadUnderTestLabel {
                id: padLabel
                anchors.horizontalCenter: parent.horizontalCenter
                width: 680
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40

                Column {
                    id: leftColumn
                    width: 340
                    spacing: 10
                    // How reports are timed, offered for a pad with a motion sensor.
                    Row {
                        id: methodRow
                        objectName: "methodRow"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: page.padHasSensor
                        Repeater {
                            model: ["stick", "sensor"]
                            delegate: SamplesButton {
                                required property string modelData
                                objectName: "method_" + modelData
                                width: 150
                                text: modelData === "sensor" ? App.s.methodSensor : App.s.methodStick
                                value: modelData
                                selected: page.provider.method
                                onClicked: {
                                    if (page.provider.method === modelData)
                                        return
                                    if (page.provider.btnReset)
                                        page.provider.btnReset = false
                                    page.provider.method = modelData
                                    page.provider.reset()
                                }
                            }
                        }
                    }
                    // The stick while it is timed by movement; what to do while the sensor is timed.
                    // Together with the rows above and below it as tall as the interval list.
                    Item {
                        width: parent.width
                        height: page.padHasSensor ? 150 : 196
                        LeftStickPaint {
                            id: stickPaint
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: parent.height
                            width: implicitWidth * height / implicitHeight
                            visible: page.provider.method !== "sensor"
                        }
                        Rectangle {
                            id: sensorInstruction
                            objectName: "sensorInstruction"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 300
                            height: parent.height
                            visible: page.provider.method === "sensor"
                            radius: 12
                            color: Style.secondaryContainer
                            Accessible.role: Accessible.StaticText
                            Accessible.name: instructionText.text
                            Text {
                                id: instructionText
                                anchors.centerIn: parent
                                width: parent.width - 24
                                text: App.s.sensorInstruction
                                color: Style.colorOnSecondaryContainer
                                font: Style.body
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                    // Shown once the run is complete; its place is kept, so nothing moves then.
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: viewDistribution.implicitWidth
                        height: viewDistribution.implicitHeight
                        ViewDistribution {
                            id: viewDistribution
                            anchors.fill: parent
                            provider: page.provider
                            visible: page.provider.complete
                        }
                    }
                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 10
                        TipsView { text: App.s.samples }
                        SamplesBtn { id: samplesBtn; provider: page.provider }
                    }
                }
                DurationList { id: durationList; provider: page.provider }
            }
            // The figures and, beside them, Begin/Reset.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20
                PollRateResultCard {
                    id: resultCard
                    provider: page.provider
                }
                PollrateButtonBegin {
                    id: beginButton
                    anchors.verticalCenter: parent.verticalCenter
                    provider: page.provider
                }
            }
        }
    }
}
