import QtQuick
import Padbench

// The top of one measurement beside its plot: heading, what to do, Begin or Reset with a status,
// the instruction for the present step and, when the last try did not count, why (announced).
Column {
    id: header
    property string heading
    property string tips
    property string status
    property color statusColor: Style.primary
    property string instruction
    property string retryText
    // Begin when nothing is measured, Reset once something is.
    property bool begun: false
    property string accessibleContext
    property var onBegin: null
    property var onReset: null
    property bool stored: false
    // Begin can be pressed (Reset always can).
    property bool available: true
    readonly property alias button: button
    readonly property alias statusText: statusText
    readonly property alias instructionText: instructionText
    readonly property alias retryLine: retryLine

    spacing: 6

    Text {
        text: header.heading
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 14
        font.weight: Font.Black
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: parent.width
        visible: !header.stored
        text: header.tips
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
        color: Style.secondary
        font.family: Style.body.family
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    Row {
        spacing: 12
        BeginButton {
            id: button
            objectName: "beginButton"
            visible: !header.stored
            Accessible.name: label + ", " + header.accessibleContext
            label: header.begun ? App.s.reset : App.s.begin
            callback: header.begun ? () => header.onReset() : header.available ? () => header.onBegin() : null
        }
        Text {
            id: statusText
            objectName: "status"
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - (button.visible ? button.width + parent.spacing : 0)
            text: header.status
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text === ""
            elide: Text.ElideRight
            color: header.statusColor
            font.family: Style.body.family
            font.pixelSize: 14
            font.weight: Font.Black
        }
    }
    Text {
        id: instructionText
        objectName: "instruction"
        width: parent.width
        visible: text !== "" && !header.stored
        text: header.instruction
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }
    Text {
        id: retryLine
        objectName: "retry"
        width: parent.width
        visible: text !== "" && !header.stored
        text: header.retryText
        color: Style.error
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        // Told as it comes up, as the notices are.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: !visible
    }
}
