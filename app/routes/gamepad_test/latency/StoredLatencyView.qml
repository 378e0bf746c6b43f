import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A stored latency run over the whole window, read only: the title bar, a line naming the run,
// then its figures, histogram and latency against press phase as the page drew them at the end,
// what was counted and the mapping's bound, and a button back. `holder` is the history's, which
// runs nothing.
Popup {
    id: dialog
    property LatencyProvider holder: null
    property string caption: ""
    readonly property alias backButton: backButton
    readonly property alias drawer: drawer

    objectName: "storedLatencyView"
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

    component Line: NamedText {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 13
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    contentItem: ColumnLayout {
        spacing: 10

        TitleBar {
            Layout.fillWidth: true
            onMenuRequested: drawer.open()
        }
        Line {
            objectName: "latencyCaption"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.caption
            font.pixelSize: 14
        }
        NamedText {
            Accessible.role: Accessible.Heading
            Layout.leftMargin: 20
            text: App.s.latencyStoredTitle
            color: Style.primary
            font.family: Style.body.family
            font.pixelSize: 18
            font.weight: Font.Black
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 20
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 300
                spacing: 6
                LatencyFigureCard {
                    Layout.fillWidth: true
                    holder: dialog.holder
                }
                Line {
                    Layout.fillWidth: true
                    text: dialog.holder ? dialog.holder.summaryText : ""
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                LatencyChart {
                    objectName: "storedLatencyHistogram"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    provider: dialog.holder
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
                    objectName: "storedLatencyScatter"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    provider: dialog.holder
                    scatter: true
                    color: Style.primary
                    axisColor: Style.secondary
                    textColor: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 11
                    xTitle: App.s.latencyPhaseAxis
                    yTitle: App.s.latencyAxisMs
                    emptyText: dialog.holder ? dialog.holder.gridText : ""
                    Accessible.role: Accessible.Chart
                    Accessible.name: App.s.latencyScatter + ". " + (dialog.holder ? dialog.holder.gridText : "")
                }
            }
        }
        Line {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.holder ? dialog.holder.gridText : ""
            visible: text !== ""
        }
        Line {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.holder ? dialog.holder.countsText : ""
        }
        Line {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.holder ? dialog.holder.boundText : ""
        }
        Item { Layout.fillHeight: true }
        BeginButton {
            id: backButton
            objectName: "latencyBack"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            label: App.s.back
            callback: () => dialog.close()
        }
    }

    KorvanDrawer {
        id: drawer
        objectName: "latencyDrawer"
        // On the side of the title bar's menu button, which opens it.
        edge: Qt.RightEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
