import QtQuick
import Padbench

// One stick's snapback: the plot, what to do (push to the edge, hold, let go at once) and why a
// release did not count, and the figures: the overshoot past the centre, the time until it stays
// within the drift limit, and the input the other way that a game sees.
Column {
    id: panel
    property StickCheckHolder provider
    // 0 the left stick, 1 the right one.
    property int stickIndex: 0
    property string title
    property bool stored: false

    readonly property StickCheckStick stick: provider ? (stickIndex === 1 ? provider.right : provider.left) : null
    readonly property StickSnapback snapback: stick ? stick.snapback : null
    readonly property bool done: !!snapback && snapback.state === 2
    readonly property alias plot: plot
    readonly property alias header: header

    readonly property string overshootText: done ? snapback.overshoot.toFixed(1) + " %" : Style.noFigure
    readonly property string settleText: !done ? Style.noFigure
                                         : snapback.settleMs >= 0 ? snapback.settleMs + " ms"
                                         : App.s.snapbackNotSettled.arg(snapback.settleTimeoutMs / 1000)
    readonly property string oppositeText: !done ? Style.noFigure
                                           : snapback.oppositeInput ? App.s.snapbackOppositeYes.arg(snapback.oppositeMs)
                                           : App.s.snapbackOppositeNo
    readonly property string heldText: done ? Math.round(snapback.heldDegrees) + "°" : Style.noFigure

    width: 420
    spacing: 10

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
                Accessible.name: panel.title + ", " + App.s.snapbackCheck + ", " + App.s.snapbackOvershoot + " "
                                 + panel.overshootText
                anchors.fill: parent
                anchors.margins: 6
                mode: 2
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
            objectName: "snapbackHeader"
            width: panel.width - 170 - 16
            heading: App.s.snapbackCheck
            tips: App.s.snapbackTips
            stored: panel.stored
            begun: !!panel.snapback && panel.snapback.state !== 0
            accessibleContext: panel.title + ", " + App.s.snapbackCheck
            status: !panel.snapback || panel.snapback.state === 0 ? ""
                    : panel.snapback.state === 1 ? (panel.snapback.phase === 3 ? App.s.snapbackSettling : App.s.measuring)
                    : App.s.snapbackOvershoot + " " + panel.overshootText
            statusColor: panel.done && panel.snapback.oppositeInput ? Style.error : Style.primary
            instruction: !panel.snapback || panel.snapback.state !== 1 ? ""
                         : panel.snapback.phase === 1 ? App.s.snapbackHold
                         : panel.snapback.phase === 2 ? App.s.snapbackLetGo : ""
            retryText: panel.snapback && panel.snapback.state === 1 && panel.snapback.retry ? App.s.snapbackGuided : ""
            onBegin: () => panel.provider.beginSnapback(panel.stickIndex)
            onReset: () => panel.provider.resetSnapback(panel.stickIndex)
        }
    }

    Column {
        objectName: "figures"
        spacing: 6
        FigureLine { objectName: "overshoot"; label: App.s.snapbackOvershoot; value: panel.overshootText }
        FigureLine { objectName: "settle"; label: App.s.snapbackSettle; value: panel.settleText }
        FigureLine {
            objectName: "opposite"
            label: App.s.snapbackOpposite
            value: panel.oppositeText
            valueColor: panel.done && panel.snapback.oppositeInput ? Style.error : Style.colorOnSurface
        }
        FigureLine { objectName: "held"; label: App.s.snapbackHeld; value: panel.heldText }
        FigureLine {
            objectName: "limit"
            label: App.s.driftLimit
            value: (panel.stick ? panel.stick.driftLimit : 5).toFixed(1) + " %"
        }
    }
}
