import QtQuick
import QtCharts
import Padbench

// One pace chart: a dot for each sample at the position of the tested stick, seen through the
// chart's own window. Dragging moves the window (the dots follow the pointer), hovering a dot
// shows its coordinates, and the only grid lines are the two through 0. With labelRoom set, that
// many pixels on the left and at the bottom carry the axis labels, one every tenth of the span.
// edgeRoom keeps the dots that far inside the frame, so that a dot at the end of the range
// (±32767) is not drawn over by the frame; xTitle and yTitle name the axes.
Item {
    id: chart
    property ResolutionProvider provider
    // Live: follows the run; otherwise the entries as they stand when the chart is made.
    property bool live: true
    property int labelRoom: 0
    property int edgeRoom: 0
    property string xTitle
    property string yTitle

    // Read out as what it draws and the run's step figures.
    function stepFigure(value) {
        return provider && provider.receivedCount > 1 ? String(value) : Style.noFigure
    }
    Accessible.role: Accessible.Chart
    Accessible.name: App.s.paceChart + ", " + App.s.minPace + " " + stepFigure(provider ? provider.minPace : 0) + ", "
                     + App.s.maxPace + " " + stepFigure(provider ? provider.maxPace : 0) + ", "
                     + App.s.avgPace + " " + stepFigure(provider ? provider.avgPace : 0)

    readonly property alias window: chartWindow
    readonly property alias series: dots
    readonly property alias view: view
    readonly property alias tooltip: tooltip
    // The frame, and inside it the area the window maps onto.
    readonly property rect frame: Qt.rect(labelRoom, 0, width - labelRoom, height - labelRoom)
    readonly property rect plotArea: Qt.rect(frame.x + edgeRoom, frame.y + edgeRoom, frame.width - 2 * edgeRoom,
                                             frame.height - 2 * edgeRoom)

    // Where an axis value lies in this item: x from the left, y from the top.
    function xPosition(v) {
        return plotArea.x + (v - chartWindow.minX) / (chartWindow.maxX - chartWindow.minX) * plotArea.width
    }
    function yPosition(v) {
        return plotArea.y + (chartWindow.maxY - v) / (chartWindow.maxY - chartWindow.minY) * plotArea.height
    }

    // Label values: every multiple of a tenth of (span + 1) inside [min, max], so that 0 gets a
    // label wherever it is in view.
    function tickValues(min, max) {
        const interval = (max - min + 1) / 10
        const slack = interval * 1e-9
        const values = []
        for (let k = Math.ceil((min - slack) / interval); k * interval <= max + slack; ++k)
            values.push(k * interval)
        return values
    }
    // A label is its value rounded to the nearest integer, halves away from zero.
    function labelText(v) {
        const rounded = Math.sign(v) * Math.round(Math.abs(v))
        return String(rounded === 0 ? 0 : rounded)
    }
    // "X: 1000 \nY: 2000"
    function tooltipText(point) {
        return "X: " + Math.trunc(point.x) + " \nY: " + Math.trunc(point.y)
    }

    ChartWindow { id: chartWindow }
    PaceChartFeed { id: feed; provider: chart.provider; series: dots; live: chart.live }

    // The grid: the vertical and the horizontal line through 0, under the dots.
    Item {
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        clip: true
        Rectangle {
            objectName: "gridX0"
            x: chart.xPosition(0) - chart.plotArea.x - 1
            width: 2
            height: parent.height
            color: Style.secondaryContainer
        }
        Rectangle {
            objectName: "gridY0"
            y: chart.yPosition(0) - chart.plotArea.y - 1
            width: parent.width
            height: 2
            color: Style.secondaryContainer
        }
    }

    ChartView {
        id: view
        anchors.fill: parent
        legend.visible: false
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        backgroundRoundness: 0
        dropShadowEnabled: false
        antialiasing: true
        margins { top: 0; bottom: 0; left: 0; right: 0 }
        plotArea: chart.plotArea
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear

        ValueAxis {
            id: axisX
            min: chartWindow.minX
            max: chartWindow.maxX
            visible: false
        }
        ValueAxis {
            id: axisY
            min: chartWindow.minY
            max: chartWindow.maxY
            visible: false
        }
        ScatterSeries {
            id: dots
            axisX: axisX
            axisY: axisY
            markerShape: ScatterSeries.MarkerShapeCircle
            markerSize: 4
            color: Style.primary
            borderColor: "transparent"
            borderWidth: 0
            onHovered: (point, state) => {
                if (!state) {
                    tooltip.visible = false
                    return
                }
                tooltip.text = chart.tooltipText(point)
                const at = view.mapToPosition(point, dots)
                tooltip.x = Math.min(at.x + 6, chart.width - tooltip.width)
                tooltip.y = Math.max(at.y - tooltip.height - 6, 0)
                tooltip.visible = true
            }
        }
    }

    // The border on all four sides of the frame.
    Rectangle {
        x: chart.frame.x
        y: chart.frame.y
        width: chart.frame.width
        height: chart.frame.height
        color: "transparent"
        border.color: Style.primary
        border.width: 1
    }

    // The axis labels: vertical values on the left, horizontal values at the bottom, both upright;
    // the axis titles beside them.
    Repeater {
        model: chart.labelRoom > 0 ? chart.tickValues(chartWindow.minY, chartWindow.maxY) : []
        delegate: NamedText {
            required property real modelData
            objectName: "yLabel"
            width: chart.labelRoom - 4
            y: chart.yPosition(modelData) - height / 2
            text: chart.labelText(modelData)
            horizontalAlignment: Text.AlignRight
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
        }
    }
    Repeater {
        model: chart.labelRoom > 0 ? chart.tickValues(chartWindow.minX, chartWindow.maxX) : []
        delegate: NamedText {
            required property real modelData
            objectName: "xLabel"
            x: chart.xPosition(modelData) - width / 2
            y: chart.frame.y + chart.frame.height + 4
            text: chart.labelText(modelData)
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
        }
    }
    NamedText {
        objectName: "xTitle"
        visible: chart.xTitle !== ""
        x: chart.frame.x + (chart.frame.width - width) / 2
        y: chart.frame.y + chart.frame.height + 22
        text: chart.xTitle
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
    }
    // Turned a quarter turn anticlockwise, to the left of the labels (outside the item).
    NamedText {
        objectName: "yTitle"
        visible: chart.yTitle !== ""
        rotation: -90
        x: -width / 2 - height / 2 - 4
        y: chart.frame.y + (chart.frame.height - height) / 2
        text: chart.yTitle
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
    }

    // Dragging: a press starts the pan, every move while pressed is a pan update. Hover passes
    // through to the chart for the tooltips.
    MouseArea {
        id: dragArea
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        preventStealing: true
        onPressed: mouse => chartWindow.moveChart(ChartWindow.PanStart, mapToItem(chart, mouse.x, mouse.y))
        onPositionChanged: mouse => chartWindow.moveChart(ChartWindow.PanUpdate, mapToItem(chart, mouse.x, mouse.y))
        onReleased: mouse => chartWindow.moveChart(ChartWindow.OtherTouch, mapToItem(chart, mouse.x, mouse.y))
    }

    Rectangle {
        id: tooltip
        property alias text: tooltipLabel.text
        visible: false
        width: tooltipLabel.implicitWidth + 12
        height: tooltipLabel.implicitHeight + 8
        radius: 4
        color: Style.primary
        Text {
            id: tooltipLabel
            anchors.centerIn: parent
            color: Style.colorOnPrimary
            font.family: Style.body.family
            font.pixelSize: 12
        }
    }
}
