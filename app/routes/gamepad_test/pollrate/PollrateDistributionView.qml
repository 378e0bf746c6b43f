import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Padbench

// The distribution of a completed run, over the whole window: the title bar, the histogram of the
// intervals and their scatter by index on the left, the figures on the right, and a button back
// to the page. The charts are drawn from the holder's distribution, worked out when the run
// completed; nothing here follows a running test. A stored run of the history is shown by setting
// `distribution` (and `caption`, which names it) instead of `provider`.
Popup {
    id: dialog
    property PollrateProvider provider
    property PollrateDistribution distribution: provider ? provider.distribution : null
    // A line under the title bar naming the run shown; none when empty.
    property string caption: ""
    readonly property alias histogram: histogram
    readonly property alias scatter: scatter
    readonly property alias figures: figures
    readonly property alias backButton: backButton
    readonly property alias drawer: drawer

    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    // Over the page's notices, which come again when the language changes in the drawer.
    z: 1
    padding: 0
    // Escape goes back to the page, as the back button does; the view takes the keyboard while open.
    closePolicy: Popup.CloseOnEscape
    focus: true
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    component ChartTitle: RowLayout {
        property alias text: tip.text
        property bool legend: false
        Layout.fillWidth: true
        spacing: 6
        TipsView { id: tip; Layout.fillWidth: true }
        Rectangle {
            visible: parent.legend
            width: 10
            height: 10
            color: Style.error
        }
        NamedText {
            visible: parent.legend
            text: App.s.outliers
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 12
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        TitleBar {
            Layout.fillWidth: true
            onMenuRequested: drawer.open()
        }

        NamedText {
            objectName: "distributionCaption"
            visible: dialog.caption.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.caption
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 4

                ChartTitle { text: App.s.intervalHistogram; legend: true }
                IntervalHistogramItem {
                    id: histogram
                    objectName: "histogram"
                    Accessible.role: Accessible.Chart
                    Accessible.name: dialog.distribution
                                     ? App.s.intervalHistogram + ", " + App.s.median + " " + dialog.distribution.medianText
                                       + ", " + App.s.outliers + " " + dialog.distribution.outliersText
                                     : App.s.intervalHistogram
                    // The axes it draws, by their titles.
                    Accessible.description: App.s.intervalMs + ", " + App.s.count
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    distribution: dialog.distribution
                    color: Style.primary
                    outlierColor: Style.error
                    axisColor: Style.colorOnSurface
                    textColor: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 11
                    xTitle: App.s.intervalMs
                    yTitle: App.s.count
                }
                ChartTitle { text: App.s.intervalScatter }
                IntervalScatterItem {
                    id: scatter
                    objectName: "scatter"
                    Accessible.role: Accessible.Chart
                    Accessible.name: dialog.distribution
                                     ? App.s.intervalScatter + ", " + App.s.percentile1 + " " + dialog.distribution.p1Text
                                       + ", " + App.s.percentile99 + " " + dialog.distribution.p99Text
                                     : App.s.intervalScatter
                    Accessible.description: App.s.index + ", " + App.s.intervalMs
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    distribution: dialog.distribution
                    color: Style.primary
                    outlierColor: Style.error
                    axisColor: Style.colorOnSurface
                    textColor: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 11
                    xTitle: App.s.index
                    yTitle: App.s.intervalMs
                }
                // A run timed by the motion sensor: the pad's clock beside this computer's.
                Rectangle {
                    id: clocks
                    objectName: "clocksBox"
                    visible: dialog.distribution !== null && dialog.distribution.sensorRun
                    Layout.fillWidth: true
                    implicitHeight: clocksColumn.implicitHeight + 16
                    radius: 8
                    color: Style.surfaceContainerLow
                    Accessible.role: Accessible.StaticText
                    Accessible.name: clocksTitle.text + ". " + clocksFigures.text + " " + clocksVerdict.text
                    ColumnLayout {
                        id: clocksColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 8
                        spacing: 2
                        Text {
                            id: clocksTitle
                            text: App.s.clocksTitle
                            color: Style.colorOnSurface
                            font.family: Style.body.family
                            font.pixelSize: 13
                            font.weight: Font.Bold
                        }
                        // The texts come from the run; App.s in the binding renews them when the language changes.
                        Text {
                            id: clocksFigures
                            objectName: "clocksFigures"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: (App.s.clocksTitle, dialog.distribution ? dialog.distribution.clocksText : "")
                            color: Style.colorOnSurface
                            font.family: Style.body.family
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                        Text {
                            id: clocksVerdict
                            objectName: "clocksVerdict"
                            Layout.fillWidth: true
                            text: (App.s.clocksTitle, dialog.distribution ? dialog.distribution.clocksVerdict : "")
                            color: Style.colorOnSurface
                            font.family: Style.body.family
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            // The figures scroll where the window is too short for all of them (a run at rest has
            // more).
            PageBody {
                Layout.preferredWidth: 280 + 12
                Layout.fillHeight: true
                name: App.s.distributionFigures
                bottomPadding: 0
                overNotices: true
                DistributionFiguresCard {
                    id: figures
                    width: 280
                    distribution: dialog.distribution
                }
            }
        }

        BeginButton {
            id: backButton
            objectName: "distributionBack"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            label: App.s.back
            callback: () => dialog.close()
        }
    }

    KorvanDrawer {
        id: drawer
        objectName: "distributionDrawer"
        // On the side of the title bar's menu button, which opens it.
        edge: Qt.RightEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
