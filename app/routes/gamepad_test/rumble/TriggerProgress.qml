import QtQuick
import Padbench

// One trigger as a vertical bar: a 60 x 350 track filled from the bottom by the trigger's travel,
// the trigger's name above it and its travel in per cent (as the button check gives it) below.
// A screen reader reads it as one progress bar: "Left trigger: 37.5 %".
Item {
    id: progress
    property RumbleProvider provider
    // true for the left trigger, false for the right one.
    property bool isLeft: true

    readonly property real value: provider ? (isLeft ? provider.leftValue : provider.rightValue) : 0
    readonly property string label: provider ? (isLeft ? provider.leftLabel : provider.rightLabel) : "0.0 %"
    readonly property string title: isLeft ? App.s.leftTrigger : App.s.rightTrigger
    readonly property alias fill: fill

    implicitWidth: 60
    implicitHeight: 350
    Accessible.role: Accessible.ProgressBar
    Accessible.name: title + ": " + label

    Text {
        objectName: "title"
        anchors.bottom: parent.top
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: progress.title
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 13
        font.weight: Font.Bold
    }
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
    }
    Text {
        objectName: "label"
        anchors.top: parent.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: progress.label
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 13
        font.weight: Font.Bold
    }
}
