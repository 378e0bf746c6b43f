import QtQuick
import Padbench

// One figure of a measurement: its label and its value side by side, read out as one, as the result
// cards are ("Overshoot: 26.6 %"), the texts inside silent so that nothing is read twice.
Row {
    id: line
    property string label
    property string value
    property color valueColor: Style.colorOnSurface
    property real labelWidth: 150
    readonly property alias valueText: valueText

    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Text {
        width: line.labelWidth
        text: line.label
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Text {
        id: valueText
        objectName: "value"
        text: line.value
        color: line.valueColor
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        Accessible.ignored: true
    }
}
