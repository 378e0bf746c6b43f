import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// "登录": a button filled with primary, its text in primary container, 100 units of inner space
// left and right and 15 above and below. The form decides what a press does. While `busy`, a
// spinner takes the place of the text, followed by `cancelText` when there is one (a press then
// cancels what the button started).
Button {
    id: button
    property bool busy: false
    property string cancelText: ""
    text: App.s.loginButton
    leftPadding: 100
    rightPadding: 100
    topPadding: 15
    bottomPadding: 15
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    font.family: Style.body.family
    font.pixelSize: 14
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase
    // While busy it cancels: said so to a screen reader too.
    Accessible.name: busy && cancelText !== "" ? cancelText : text
    // Enter presses it as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Text {
            id: label
            objectName: "buttonText"
            anchors.fill: parent
            visible: !button.busy
            text: button.text
            color: Style.primaryContainer
            font: button.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: button.busy
            BusyIndicator {
                objectName: "busyIndicator"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                padding: 0
                visible: running
                running: button.busy
                Material.accent: Style.primaryContainer
            }
            Text {
                objectName: "cancelText"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.cancelText !== ""
                text: button.cancelText
                color: Style.primaryContainer
                font: button.font
            }
        }
    }
    background: Rectangle {
        objectName: "buttonFace"
        implicitHeight: 40
        radius: height / 2
        color: Style.primary
        // The pressed and hovered states as a light veil of the text colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Style.primaryContainer
            opacity: button.pressed ? 0.12 : button.hovered ? 0.08 : 0
        }
        FocusRing { control: button; cornerRadius: parent.radius }
    }
}
