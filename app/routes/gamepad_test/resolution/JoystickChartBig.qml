import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Padbench

// The large chart, as a dialog over the whole window: the title bar, the chart of every entry as
// it stood at opening, the zoom slider and a button back to the page. It holds the holder it was
// opened with; closing it discards its window and zoom. A stored run of the history is shown with
// `caption` naming it: a line under the title bar, and right of the chart the run's figures as its
// page's result box showed them, with `samplesText` (its lost samples) under them.
Popup {
    id: dialog
    property ResolutionProvider provider
    // A line under the title bar naming the run shown; none when empty.
    property string caption: ""
    property string samplesText: ""
    readonly property alias captionLine: captionLine
    readonly property alias storedFigures: storedFigures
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
        NamedText {
            id: captionLine
            objectName: "paceCaption"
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
        PaceChart {
            id: chart
            // Square, 600 wide where the window has the room (a little smaller under the caption
            // line), smaller on a shorter window: the slider and the Back button stay in it.
            readonly property int side: Math.min(captionLine.visible ? 560 : 600,
                                                 dialog.height - 214 - (captionLine.visible ? captionLine.height + 8 : 0))
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            provider: dialog.provider
            live: false
            labelRoom: 50
            edgeRoom: 8
            xTitle: App.s.chartAxisX
            yTitle: App.s.chartAxisY

            // A stored run's step figures, in the room right of the chart.
            Column {
                id: storedFigures
                objectName: "paceFigures"
                visible: captionLine.visible
                x: chart.width + 16
                y: 8
                width: (dialog.width - chart.width) / 2 - 24
                spacing: 12
                Repeater {
                    model: [["minPace", App.s.minPace], ["maxPace", App.s.maxPace], ["avgPace", App.s.avgPace],
                            ["singleLevel", App.s.minResolution], ["singleLevelAvg", App.s.avgResolution]]
                    delegate: Column {
                        required property var modelData
                        objectName: modelData[0]
                        width: storedFigures.width
                        // Read as one line, as the page's result cards are ("Avg step: 138").
                        Accessible.role: Accessible.StaticText
                        Accessible.name: (children[0].text + ": " + children[1].text).replace(/\u2060/g, "")
                        Text {
                            objectName: "title"
                            width: parent.width
                            text: parent.modelData[1]
                            color: Style.colorOnSurface
                            font.family: Style.body.family
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                        // As the page's result box writes it: a placeholder until the run had a step.
                        Text {
                            objectName: "value"
                            text: dialog.provider && dialog.provider.receivedCount > 1
                                  ? String(dialog.provider[parent.modelData[0]]) : Style.noFigure
                            color: Style.primary
                            font.family: Style.body.family
                            font.pixelSize: 20
                            font.weight: Font.Black
                        }
                    }
                }
                Text {
                    objectName: "samplesText"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: storedFigures.width
                    visible: text !== ""
                    text: dialog.samplesText
                    color: Style.error
                    font.family: Style.body.family
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            Layout.preferredWidth: chart.side
            Text {
                objectName: "zoomTitle"
                text: App.s.zoom
                color: Style.colorOnSurface
                font: Style.body
            }
            Slider {
                id: slider
                objectName: "zoomSlider"
                // Read with the zoom it sets ("Zoom 250%").
                Accessible.name: App.s.zoom + " " + sliderLabel.text
                Layout.fillWidth: true
                from: 0
                to: 0.99
                stepSize: 0.01
                snapMode: Slider.SnapAlways
                value: 0
                onValueChanged: chart.window.scaleChart(value)
                FocusRing { control: slider; anchors.margins: -1 }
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
        // On the side of the title bar's menu button, which opens it.
        edge: Qt.RightEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
