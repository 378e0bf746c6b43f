import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Padbench

// The large chart, as a dialog over the whole window: the title bar, the chart of every entry as
// it stood at opening, the zoom slider and a button back to the page. It holds the holder it was
// opened with; closing it discards its window and zoom.
Popup {
    id: dialog
    property ResolutionProvider provider
    readonly property alias chart: chart
    readonly property alias slider: slider
    readonly property alias sliderLabel: sliderLabel
    readonly property alias backButton: backButton
    readonly property alias drawer: drawer

    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    Material.accent: Style.primary
    padding: 0
    // Escape goes back to the page, as the back button does; the view takes the keyboard while open.
    closePolicy: Popup.CloseOnEscape
    focus: true
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    contentItem: ColumnLayout {
        spacing: 8

        TitleBar {
            Layout.fillWidth: true
            onMenuRequested: drawer.open()
        }
        PaceChart {
            id: chart
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 600
            Layout.preferredHeight: 600
            provider: dialog.provider
            live: false
            labelRoom: 50
            edgeRoom: 8
            xTitle: App.s.chartAxisX
            yTitle: App.s.chartAxisY
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            Layout.preferredWidth: 600
            Text {
                objectName: "zoomTitle"
                text: App.s.zoom
                color: Style.colorOnSurface
                font: Style.body
            }
            Slider {
                id: slider
                objectName: "zoomSlider"
                Layout.fillWidth: true
                from: 0
                to: 0.99
                stepSize: 0.01
                snapMode: Slider.SnapAlways
                value: 0
                onValueChanged: chart.window.scaleChart(value)
            }
            Text {
                id: sliderLabel
                objectName: "zoomLabel"
                // The magnification, growing to the right with the slider: 100% shows the whole
                // axis range, 200% half of it, 10000% a hundredth.
                text: (100 / (1 - slider.value)).toFixed(0) + "%"
                color: Style.colorOnSurface
                font: Style.body
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: 60
            }
        }
        BeginButton {
            id: backButton
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            label: App.s.back
            callback: () => dialog.close()
        }
        Item { Layout.fillHeight: true }
    }

    KorvanDrawer {
        id: drawer
        objectName: "chartDrawer"
        edge: Qt.LeftEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
