import QtQuick
import Padbench

// The pace test page: the pad under test across the top, the small chart, the view-detail button
// and the two option groups on the left, the table on the right, the figures with Begin/Stop/Reset
// beside them underneath; all of it scrolls on a short window. The holder
// outlives the page when the test screen hands one in (`holder`): leaving the page stops a running
// sampler, and coming back shows the finished run, or the rows of the stopped one with a notice
// that says so. Without a holder the page makes its own.
Item {
    id: page
    property ResolutionProvider holder: null
    ResolutionProvider { id: ownHolder }
    // _rP: the page's holder, handed to every control.
    readonly property ResolutionProvider provider: holder ? holder : ownHolder
    readonly property alias chart: chart
    readonly property alias viewDetail: viewDetail
    readonly property alias axisGroup: axisGroup
    readonly property alias samplesGroup: samplesGroup
    readonly property alias list: list
    readonly property alias resultBox: resultBox
    readonly property alias beginButton: beginButton
    readonly property alias padLabel: padLabel
    readonly property alias body: body

    // A run that stops before its count (no controller, the sampler gone) says why.
    Connections {
        target: page.provider
        function onStoppedChanged() {
            if (page.provider.stopNotice !== "")
                Notice.snackBar(page, page.provider.stopNotice)
        }
    }

    Component.onDestruction: provider.leavePage()

    // The tip goes up once, after the page's first frame, in place of whatever notice is shown;
    // back on the page after a run was stopped, the notice of the stop comes instead.
    property bool _tipShown: false
    Connections {
        target: page.Window.window
        enabled: !page._tipShown
        function onFrameSwapped() {
            page._tipShown = true
            Notice.snackBar(page, page.provider.stopNotice !== "" ? page.provider.stopNotice : App.s.resolutionTooltips)
        }
    }

    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.paceTest

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            spacing: 6

            // The pad this page measures, across the page.
            PadUnderTestLabel {
                id: padLabel
                anchors.horizontalCenter: parent.horizontalCenter
                width: 720
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20

                Column {
                    width: 400
                    spacing: 6
                    JoystickChart {
                        id: chart
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 170
                        height: width
                        provider: page.provider
                    }
                    ViewDetailChart {
                        id: viewDetail
                        anchors.horizontalCenter: parent.horizontalCenter
                        provider: page.provider
                    }
                    AxisBtnGroup { id: axisGroup; width: parent.width; provider: page.provider }
                    SamplesBtnGroup { id: samplesGroup; width: parent.width; provider: page.provider }
                }
                ResolutionList { id: list; provider: page.provider }
            }
            // The figures and, beside them, Begin/Stop/Reset.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20
                ResolutionResultBox {
                    id: resultBox
                    provider: page.provider
                }
                ResolutionBeginButton {
                    id: beginButton
                    anchors.verticalCenter: parent.verticalCenter
                    provider: page.provider
                }
            }
        }
    }
}
