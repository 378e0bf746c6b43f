import QtQuick
import Padbench

// The report-rate page: the live left stick, the distribution button (once a run is complete) and
// the sample count on the left, the intervals on the right, the figures with Begin/Reset beside them
// underneath. The holder outlives the page when the test screen hands one in (`holder`): leaving
// the page stops a running sampler, and coming back shows the finished run, or the rows of the
// stopped one with a notice that says so. Without a holder the page makes its own.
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
    }
    Component.onDestruction: provider.leavePage()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        spacing: 14

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 40

            Column {
                spacing: 10
                // The pad this page measures, over the drawing; wider than the column, so that a long
                // name stays whole (a positioner skips an item of no width).
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 1
                    height: padLabel.implicitHeight
                    PadUnderTestLabel {
                        id: padLabel
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 340
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }
                LeftStickPaint {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 200 - padLabel.implicitHeight - 10
                }
                // Shown once the run is complete; its place is kept, so nothing moves then.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: viewDistribution.width
                    height: viewDistribution.height
                    ViewDistribution {
                        id: viewDistribution
                        provider: page.provider
                        visible: page.provider.complete
                    }
                }
                TipsView { text: App.s.samples }
                SamplesBtn { id: samplesBtn; provider: page.provider }
            }
            DurationList { id: durationList; provider: page.provider }
        }
        // The figures and, beside them, Begin/Reset: one row leaves the bottom of the window free
        // for the notice bar, which would otherwise cover the button.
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
