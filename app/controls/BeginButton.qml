import QtQuick
import QtQuick.Controls
import Padbench

// A filled text button; without an action (callback) it is drawn disabled and cannot be pressed.
Button {
    id: button
    property string label
    // What pressing does; null leaves the button disabled.
    property var callback: null

    text: label
    enabled: typeof callback === "function"
    leftPadding: 20
    rightPadding: 20
    // No room above and below the face: it is the button's whole height.
    topInset: 0
    bottomInset: 0
    onClicked: if (enabled) callback()
    Accessible.name: text
    Keys.onReturnPressed: if (enabled) callback()
    Keys.onEnterPressed: if (enabled) callback()

    contentItem: Text {
        text: button.text
        font.family: Style.body.family
        font.pixelSize: 14
        font.weight: Font.Black
        color: Style.colorOnPrimary
        opacity: button.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 40
        radius: Style.kBeginBtnShape
        color: Style.primary
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.4
        FocusRing { control: button; cornerRadius: parent.radius }
    }
}
