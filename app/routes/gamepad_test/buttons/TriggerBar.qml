import QtQuick
import Padbench

// One trigger: its travel as a bar in per cent of full travel with a mark at the largest value
// reached, and its figures: the value at rest (a dead zone where it does not come back to 0), the
// largest value, and whether full travel was reached; checked once full and back at rest.
Column {
    id: bar
    // An entry of ButtonCheckProvider.leftTrigger / rightTrigger.
    property var figures: ({})
    readonly property bool checked: !!figures.checked

    visible: !!figures.has
    spacing: 4
    width: 280
    // Read as one line: "LT: 37.5 %, At rest 0.0 %   Max 100.0 %   Full travel".
    Accessible.role: Accessible.ProgressBar
    Accessible.name: labelText.text + ": " + valueText.text + ", " + figuresText.text
                     + (deadZone.visible ? ", " + deadZone.text : "")

    function percent(v) {
        return (v === undefined ? 0 : v).toFixed(1) + " %"
    }

    Row {
        spacing: 8
        Text {
            id: labelText
            width: 28
            text: bar.figures.label || ""
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 14
            font.weight: Font.Black
        }
        Rectangle {
            id: track
            objectName: "track"
            width: 170
            height: 18
            radius: 4
            color: Style.surfaceContainerLow
            border.width: 1
            border.color: bar.checked ? Style.primary : Style.secondary
            Rectangle {
                objectName: "fill"
                width: Math.max(0, Math.min(1, (bar.figures.value || 0) / 100)) * (track.width - 2)
                x: 1
                y: 1
                height: track.height - 2
                radius: 3
                color: Style.primary
            }
            Rectangle {
                objectName: "maxMark"
                x: 1 + Math.max(0, Math.min(1, (bar.figures.max || 0) / 100)) * (track.width - 2) - 1
                width: 2
                height: track.height
                color: Style.error
            }
        }
        Text {
            id: valueText
            objectName: "value"
            width: 56
            text: bar.percent(bar.figures.value)
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 12
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignRight
        }
    }
    Text {
        id: figuresText
        objectName: "figures"
        width: bar.width
        leftPadding: 36
        wrapMode: Text.Wrap
        text: App.s.buttonsRest + " " + bar.percent(bar.figures.rest) + "   " + App.s.buttonsMax + " "
              + bar.percent(bar.figures.max) + "   "
              + (bar.checked ? "✓ " : "") + (bar.figures.full ? App.s.buttonsFullTravel : App.s.buttonsNotFullTravel)
        color: bar.checked ? Style.primary : Style.secondary
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
    }
    Text {
        id: deadZone
        objectName: "deadZone"
        leftPadding: 36
        visible: !!bar.figures.deadZone
        text: App.s.buttonsRestDeadZone.arg((bar.figures.rest || 0).toFixed(1))
        color: Style.error
        font.family: Style.body.family
        font.pixelSize: 12
    }
}
