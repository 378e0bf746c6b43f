import QtQuick
import Padbench

// The result table: each figure for the press and for the release, one row a figure, each row read
// as one line by a screen reader.
Rectangle {
    id: card
    property LatencyProvider holder: null
    property bool micro: false
    radius: 12
    color: Style.surfaceContainerLow
    implicitHeight: column.implicitHeight + 12
    Accessible.role: Accessible.Table
    Accessible.name: App.s.distributionFigures

    Column {
        id: column
        x: 12
        y: 6
        width: card.width - 24
        spacing: 1

        Row {
            width: parent.width
            Text { width: parent.width * 0.34; text: ""; font: Style.body }
            NamedText {
                Accessible.role: Accessible.ColumnHeader
                width: parent.width * 0.33
                horizontalAlignment: Text.AlignRight
                text: App.s.latencyPress
                color: Style.primary
                font.family: Style.body.family
                font.pixelSize: 13
                font.weight: Font.Black
            }
            NamedText {
                Accessible.role: Accessible.ColumnHeader
                width: parent.width * 0.33
                horizontalAlignment: Text.AlignRight
                text: App.s.latencyRelease
                color: Style.secondary
                font.family: Style.body.family
                font.pixelSize: 13
                font.weight: Font.Black
            }
        }
        Repeater {
            model: card.holder ? card.holder.figures : null
            delegate: Row {
                required property string name
                required property string press
                required property string release
                required property string spoken
                objectName: "figureRow"
                width: column.width
                Accessible.role: Accessible.StaticText
                Accessible.name: spoken
                Text {
                    width: parent.width * 0.34
                    text: name
                    color: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width * 0.33
                    horizontalAlignment: Text.AlignRight
                    text: press
                    color: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 12
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width * 0.33
                    horizontalAlignment: Text.AlignRight
                    text: release
                    color: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 12
                    Accessible.ignored: true
                }
            }
        }
    }
}
