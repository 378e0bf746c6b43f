import QtQuick
import Padbench

// One stick's dead zones: the plot with the guide and where each push left 0, the guided sequence
// (what to do now, and why a push did not count), and a table of the eight directions: where the
// output leaves 0, its first step against the median step, and the push's share at full scale.
Column {
    id: panel
    property StickCheckHolder provider
    // 0 the left stick, 1 the right one.
    property int stickIndex: 0
    property string title
    property bool stored: false

    readonly property StickCheckStick stick: provider ? (stickIndex === 1 ? provider.right : provider.left) : null
    readonly property StickDeadZone deadZone: stick ? stick.deadZone : null
    readonly property var rows: deadZone ? deadZone.pushes : []
    readonly property alias plot: plot
    readonly property alias header: header
    readonly property alias table: table
    readonly property alias shapeLine: shapeLine

    // The directions in the order they are asked for.
    readonly property var order: [0, 4, 2, 6, 1, 3, 5, 7]

    function directionName(d) {
        return [App.s.directionRight, App.s.directionUpRight, App.s.directionUp, App.s.directionUpLeft,
                App.s.directionLeft, App.s.directionDownLeft, App.s.directionDown, App.s.directionDownRight][d] || ""
    }
    function capitalised(text) {
        return text.length ? text.charAt(0).toUpperCase() + text.slice(1) : text
    }
    function percent(value) {
        return value.toFixed(1) + " %"
    }
    function leavesText(row) {
        if (!row || !row.measured)
            return Style.noFigure
        return row.restsAtZero ? percent(row.deadZone) + " (" + row.deadZoneRaw + ")" : App.s.deadZoneRestsOff
    }
    function stepText(row) {
        if (!row || !row.measured)
            return Style.noFigure
        return "×" + row.ratio.toFixed(1) + (row.jump ? " " + App.s.deadZoneJump : "")
    }
    function fullScaleText(row) {
        return row && row.measured ? percent(row.saturated) : Style.noFigure
    }
    readonly property string shapeText: !deadZone || deadZone.state !== 2 ? Style.noFigure
                                        : deadZone.shape === 1 ? App.s.deadZoneNoShape
                                        : (deadZone.shape === 3 ? App.s.deadZoneSquare : App.s.deadZoneRound) + " ("
                                          + App.s.deadZoneRatio.arg(deadZone.shapeRatio.toFixed(2)) + ")"
    readonly property string statusText: !deadZone || deadZone.state === 0 ? ""
                                         : deadZone.state === 1 ? App.s.measuring + " " + deadZone.step + "/"
                                                                  + deadZone.stepCount
                                         : capitalised(deadZone.shape === 1 ? App.s.deadZoneNoShape
                                                       : deadZone.shape === 3 ? App.s.deadZoneSquare
                                                       : App.s.deadZoneRound)
    readonly property string instructionText: !deadZone || deadZone.state !== 1 ? ""
                                              : deadZone.phase === 1 ? App.s.deadZoneLetGo
                                              : App.s.deadZonePush.arg(directionName(deadZone.direction))
                                                    .arg(deadZone.step + 1).arg(deadZone.stepCount)
    readonly property string retryText: !deadZone || deadZone.state !== 1 ? ""
                                        : deadZone.retry === 1 ? App.s.deadZoneTooFast
                                        : deadZone.retry === 2 ? App.s.deadZoneWrongWay.arg(directionName(deadZone.direction))
                                        : deadZone.retry === 3 ? App.s.deadZoneNotToEdge : ""

    width: 420
    spacing: 10

    component Cell: Text {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Text {
        objectName: "title"
        text: panel.title
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 18
        font.weight: Font.Black
    }

    Row {
        spacing: 16
        Rectangle {
            width: 170
            height: 170
            radius: 8
            color: Style.surfaceContainerLow
            border.color: Style.secondaryContainer
            border.width: 1
            StickPlot {
                id: plot
                objectName: "plot"
                Accessible.role: Accessible.Chart
                Accessible.name: panel.title + ", " + App.s.deadZoneCheck + ", " + (panel.deadZone ? panel.deadZone.step : 0)
                                 + "/" + (panel.deadZone ? panel.deadZone.stepCount : 8)
                                 + (panel.deadZone && panel.deadZone.state === 2 ? ", " + App.s.deadZoneShape + " "
                                                                                   + panel.shapeText : "")
                anchors.fill: parent
                anchors.margins: 6
                mode: 1
                provider: panel.provider
                stick: panel.stickIndex
                axisColor: Style.secondaryContainer
                circleColor: Style.secondary
                coverageColor: Qt.rgba(Style.primary.r, Style.primary.g, Style.primary.b, 0.16)
                outlineColor: Style.primary
                traceColor: Qt.rgba(Style.primary.r, Style.primary.g, Style.primary.b, 0.45)
                dotColor: Style.primary
            }
        }
        MeasureHeader {
            id: header
            objectName: "deadZoneHeader"
            width: panel.width - 170 - 16
            heading: App.s.deadZoneCheck
            tips: App.s.deadZoneTips
            stored: panel.stored
            begun: !!panel.deadZone && panel.deadZone.state !== 0
            accessibleContext: panel.title + ", " + App.s.deadZoneCheck
            status: panel.statusText
            instruction: panel.instructionText
            retryText: panel.retryText
            onBegin: () => panel.provider.beginDeadZone(panel.stickIndex)
            onReset: () => panel.provider.resetDeadZone(panel.stickIndex)
        }
    }

    Column {
        id: table
        objectName: "deadZoneTable"
        spacing: 3
        readonly property var widths: [110, 130, 92, 88]
        Row {
            spacing: 0
            Cell { width: table.widths[0]; text: App.s.deadZoneDirection; color: Style.secondary }
            Cell { width: table.widths[1]; text: App.s.deadZoneLeaves; color: Style.secondary }
            Cell { width: table.widths[2]; text: App.s.deadZoneFirstStep; color: Style.secondary }
            Cell { width: table.widths[3]; text: App.s.deadZoneFullScale; color: Style.secondary }
        }
        Repeater {
            model: panel.order
            delegate: Row {
                required property int modelData
                readonly property var row: panel.rows[modelData]
                readonly property bool measured: !!row && row.measured
                objectName: "direction" + modelData
                spacing: 0
                // One line a direction, read out whole.
                Accessible.role: Accessible.StaticText
                Accessible.name: measured
                                 ? App.s.deadZoneRowName.arg(panel.capitalised(panel.directionName(modelData)))
                                       .arg(panel.leavesText(row)).arg(row.ratio.toFixed(1))
                                       .arg(row.jump ? App.s.deadZoneRowJump : "")
                                       .arg(panel.percent(row.saturated))
                                 : panel.capitalised(panel.directionName(modelData)) + ": " + Style.noFigure
                Cell {
                    width: table.widths[0]
                    text: panel.capitalised(panel.directionName(modelData))
                    color: panel.deadZone && panel.deadZone.state === 1 && panel.deadZone.direction === modelData
                           ? Style.primary : Style.colorOnSurface
                }
                Cell { objectName: "leaves"; width: table.widths[1]; text: panel.leavesText(parent.row) }
                Cell {
                    objectName: "step"
                    width: table.widths[2]
                    text: panel.stepText(parent.row)
                    color: parent.measured && parent.row.jump ? Style.error : Style.colorOnSurface
                }
                Cell { objectName: "fullScale"; width: table.widths[3]; text: panel.fullScaleText(parent.row) }
            }
        }
        FigureLine {
            id: shapeLine
            objectName: "shape"
            labelWidth: table.widths[0]
            spacing: 0
            label: App.s.deadZoneShape
            value: panel.shapeText
        }
    }
}
