import QtQuick
import QtQuick.Layouts
import Padbench

// A section title with an accent bar in front of it, read by a screen reader as a heading.
RowLayout {
    property alias text: label.text
    readonly property alias label: label
    spacing: 0

    DividerVertical { barWidth: 5; barHeight: 20; leftMargin: 0; rightMargin: 8 }
    NamedText {
        id: label
        objectName: "tipText"
        Accessible.role: Accessible.Heading
        Layout.fillWidth: true
        color: Style.colorOnSurface
        font: Style.body
        wrapMode: Text.Wrap
    }
}
