import QtQuick
import Padbench

// One trigger's resolution: its travel live, what to do (a slow pull to the end and back) and why
// a pull did not count, and the figures: distinct values, effective bits, levels and step, rest
// and largest value, and the travel before it reports.
Column {
    id: panel
    property StickCheckHolder provider
    // 0 the left trigger, 1 the right one.
    property int triggerIndex: 0
    property string title
    property bool stored: false

    readonly property StickCheckTrigger trigger: provider ? (triggerIndex === 1 ? provider.rightTrigger
                                                                                : provider.leftTrigger) : null
    readonly property bool done: !!trigger && trigger.state === 2
    readonly property alias header: header
    readonly property alias bar: bar

    function percent(value) {
        return value.toFixed(1) + " %"
    }
    readonly property string distinctText: done ? String(trigger.distinct) : Style.noFigure
    readonly property string bitsText: !done ? Style.noFigure
                                       : trigger.finer ? App.s.triggerAtLeast.arg(trigger.bits.toFixed(1))
                                       : trigger.bits.toFixed(1)
    readonly property string levelsText: !done ? Style.noFigure
                                         : trigger.finer ? App.s.triggerAtLeast.arg(trigger.levels)
                                         : trigger.levels + " (" + App.s.triggerStep.arg(trigger.step) + ")"
    readonly property string restText: done ? percent(trigger.rest) : Style.noFigure
    readonly property string maxText: done ? percent(trigger.max) : Style.noFigure
    readonly property string travelText: done ? percent(trigger.travel) + " (" + trigger.travelRaw + ")" : Style.noFigure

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

    // The travel now, as a bar.
    Rectangle {
        id: bar
        objectName: "bar"
        width: panel.width
        height: 18
        radius: 4
        color: Style.surfaceContainerLow
        border.width: 1
        border.color: Style.secondary
        Accessible.role: Accessible.ProgressBar
        Accessible.name: panel.title + " " + panel.percent(panel.trigger ? panel.trigger.value : 0)
        Rectangle {
            x: 1
            y: 1
            height: parent.height - 2
            width: Math.max(0, Math.min(1, (panel.trigger ? panel.trigger.value : 0) / 100)) * (parent.width - 2)
            radius: 3
            color: Style.primary
        }
    }

    MeasureHeader {
        id: header
        objectName: "triggerHeader"
        width: panel.width
        heading: App.s.triggerCheck
        tips: panel.trigger && !panel.trigger.has && !panel.stored ? App.s.triggerMissing : App.s.triggerTips
        stored: panel.stored
        begun: !!panel.trigger && panel.trigger.state !== 0
        available: !!panel.trigger && panel.trigger.has
        accessibleContext: panel.title + ", " + App.s.triggerCheck
        status: !panel.trigger || panel.trigger.state === 0 ? ""
                : panel.trigger.state === 1 ? App.s.measuring
                : App.s.triggerBits + " " + panel.bitsText
        instruction: !panel.trigger || panel.trigger.state !== 1 ? ""
                     : panel.trigger.phase === 1 ? App.s.triggerLetGo : App.s.triggerPulling.arg(panel.trigger.seen)
        retryText: panel.trigger && panel.trigger.state === 1 && panel.trigger.retry ? App.s.triggerTooFast : ""
        onBegin: () => panel.provider.beginTrigger(panel.triggerIndex)
        onReset: () => panel.provider.resetTrigger(panel.triggerIndex)
    }

    Column {
        objectName: "figures"
        spacing: 6
        // The longest label ("Travel before it reports") and some room.
        readonly property real labelWidth: 180
        FigureLine {
            objectName: "distinct"
            labelWidth: parent.labelWidth
            label: App.s.triggerDistinct
            value: panel.distinctText
        }
        FigureLine {
            objectName: "bits"
            labelWidth: parent.labelWidth
            label: App.s.triggerBits
            value: panel.bitsText
        }
        FigureLine {
            objectName: "levels"
            labelWidth: parent.labelWidth
            label: App.s.triggerLevels
            value: panel.levelsText
        }
        FigureLine {
            objectName: "rest"
            labelWidth: parent.labelWidth
            label: App.s.triggerRest
            value: panel.restText
        }
        FigureLine {
            objectName: "max"
            labelWidth: parent.labelWidth
            label: App.s.triggerMax
            value: panel.maxText
        }
        FigureLine {
            objectName: "travel"
            labelWidth: parent.labelWidth
            label: App.s.triggerTravel
            value: panel.travelText
        }
    }
}
