import QtQuick
import Padbench

// One button of the pad's drawing, from an entry of ButtonCheckProvider.buttons: lit while
// pressed, filled once checked, outlined with a dot while still to be pressed; a bouncing switch
// gets a badge with its chatter count. Not drawn where the pad lacks the button.
Item {
    id: cap
    property var entry: ({})
    property bool round: false
    property bool showLabel: true
    // A label of the screen's language where the holder has none (the touchpad).
    property string fallbackLabel: ""

    readonly property string label: entry && entry.label ? entry.label : fallbackLabel
    readonly property bool pressed: !!(entry && entry.pressed)
    readonly property bool checked: !!(entry && entry.checked)
    readonly property int chatter: entry && entry.chatter ? entry.chatter : 0

    objectName: entry && entry.button !== undefined ? "button" + entry.button : "button"
    visible: !!(entry && entry.has)
    width: 38
    height: 38
    Accessible.role: Accessible.StaticText
    Accessible.name: label + (pressed ? ", " + App.s.buttonsPressed : "")
                     + ", " + (checked ? App.s.buttonsCheckedMark : App.s.buttonsToCheck)
                     + (chatter > 0 ? ", " + App.s.buttonsChatter + " " + chatter : "")

    Rectangle {
        id: face
        objectName: "face"
        anchors.fill: parent
        radius: cap.round ? width / 2 : 8
        color: cap.pressed ? Style.primary : cap.checked ? Style.secondaryContainer : Style.surface
        border.width: cap.pressed ? 0 : cap.checked ? 1 : 2
        border.color: cap.chatter > 0 ? Style.error : Style.secondary
    }
    Text {
        anchors.centerIn: parent
        visible: cap.showLabel
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: cap.label
        color: cap.pressed ? Style.colorOnPrimary : Style.colorOnSecondaryContainer
        font.family: Style.body.family
        font.pixelSize: cap.label.length > 2 ? 10 : 14
        font.weight: Font.Black
    }
    // Still to be pressed.
    Rectangle {
        objectName: "toCheckMark"
        visible: !cap.checked
        width: 8
        height: 8
        radius: 4
        x: cap.round ? parent.width * 0.85 - 4 : parent.width - 6
        y: cap.round ? parent.height * 0.15 - 4 : -2
        color: Style.primary
    }
    // Chatter: how many bounces this button made.
    Rectangle {
        objectName: "chatterBadge"
        visible: cap.chatter > 0
        width: Math.max(20, badge.implicitWidth + 8)
        height: 16
        radius: 8
        x: parent.width - width / 2
        y: parent.height - 10
        color: Style.error
        Text {
            id: badge
            anchors.centerIn: parent
            text: "×" + cap.chatter
            color: Style.surface
            font.family: Style.body.family
            font.pixelSize: 11
            font.weight: Font.Black
        }
    }
}
