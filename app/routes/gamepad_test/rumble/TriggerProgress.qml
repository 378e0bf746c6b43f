import QtQuick
import Padbench

// One trigger as a vertical bar: a 60 x 350 track filled from the bottom by the trigger's travel,
// with the value out of 255 centred in the fill and cut off at its edges.
Item {
    id: progress
    property RumbleProvider provider
    // true for the left trigger, false for the right one.
    property bool isLeft: true

    readonly property real value: provider ? (isLeft ? provider.leftValue : provider.rightValue) : 0
    readonly property string label: provider ? (isLeft ? provider.leftLabel : provider.rightLabel) : "0/255"
    readonly property alias fill: fill

    implicitWidth: 60
    implicitHeight: 350

    Rectangle {
        anchors.fill: parent
        color: Style.primaryContainer
    }
    Rectangle {
        id: fill
        objectName: "fill"
        anchors.bottom: parent.bottom
        width: parent.width
        height: progress.height * progress.value
        color: Style.primary
        clip: true

        Text {
            objectName: "label"
            // Centred in the fill, so only the part inside the fill is seen.
            anchors.centerIn: parent
            text: progress.label
            color: Style.primaryContainer
            font.family: Style.body.family
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
}
