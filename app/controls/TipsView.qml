import QtQuick
import QtQuick.Layouts
import Padbench

// A tip with an accent bar in front of it.
RowLayout {
    property alias text: label.text
    spacing: 0

    DividerVertical { barWidth: 5; barHeight: 20; leftMargin: 0; rightMargin: 8 }
    Text {
        id: label
        Layout.fillWidth: true
        color: Style.colorOnSurface
        font: Style.body
        wrapMode: Text.Wrap
    }
}
