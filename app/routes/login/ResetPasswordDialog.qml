import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Padbench

// "Forgot password" with the local account service: a new password set with a code sent to the
// phone number, over the whole window. The number is the login page's (changed here, it changes
// there); the code request and its countdown are the page's too, and the local service's code
// stands beside the code input. What the checks or the service say shows in the dialog itself.
Dialog {
    id: dialog
    property LoginProvider provider
    readonly property alias phoneInput: phoneInput
    readonly property alias codeInput: codeInput
    readonly property alias passwordInput: passwordInput
    readonly property alias repeatInput: repeatInput
    readonly property alias sendButton: sendButton
    readonly property alias resetButton: resetButton
    readonly property alias messageText: messageText

    objectName: "resetPasswordDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    enter: null
    exit: null
    title: App.s.resetPassword
    background: Rectangle { color: Style.surface; radius: 12; border.color: Style.primary }
    header: Text {
        objectName: "resetDialogTitle"
        leftPadding: 24
        rightPadding: 24
        topPadding: 20
        text: dialog.title
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 20
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    function reset() {
        provider.resetPassword(codeInput.text, passwordInput.text, repeatInput.text)
    }

    onAboutToShow: {
        phoneInput.text = provider.phoneController
        codeInput.text = ""
        passwordInput.text = ""
        repeatInput.text = ""
    }
    onOpened: (phoneInput.text.length === 11 ? codeInput : phoneInput).forceActiveFocus()
    onClosed: provider.closeReset()
    Connections {
        target: dialog.provider
        function onResetDone() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "resetDialogHint"
            Layout.fillWidth: true
            text: App.s.resetPasswordHint
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: phoneInput
                objectName: "resetPhoneInput"
                Layout.fillWidth: true
                placeholderText: App.s.phoneNumber
                Accessible.name: App.s.phoneNumber
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                selectByMouse: true
                font.family: Style.body.family
                font.pixelSize: 16
                onTextChanged: dialog.provider.phoneController = text
                onAccepted: dialog.provider._sendMsg()
            }
            Button {
                id: sendButton
                objectName: "resetSendButton"
                flat: true
                Material.foreground: Style.primary
                font.family: Style.body.family
                font.pixelSize: 14
                font.weight: Font.Medium
                text: dialog.provider.countdown.sendLabel
                Accessible.name: text
                readonly property bool busy: dialog.provider.sendPending
                contentItem.opacity: busy ? 0 : 1
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                FocusRing { control: sendButton }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    padding: 0
                    visible: running
                    running: sendButton.busy
                    Material.accent: Style.primary
                }
                onClicked: dialog.provider._sendMsg()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: codeInput
                objectName: "resetCodeInput"
                Layout.fillWidth: true
                placeholderText: App.s.smsCode
                Accessible.name: App.s.smsCode
                selectByMouse: true
                font.family: Style.body.family
                font.pixelSize: 16
                onAccepted: passwordInput.forceActiveFocus()
            }
            LocalCodeButton {
                code: dialog.provider.localCode
                onUse: code => {
                    codeInput.text = code
                    passwordInput.forceActiveFocus()
                }
            }
        }
        SecretInput {
            id: passwordInput
            objectName: "resetPasswordInput"
            label: App.s.newPassword
            onAccepted: repeatInput.forceActiveFocus()
        }
        SecretInput {
            id: repeatInput
            objectName: "resetRepeatInput"
            label: App.s.repeatPassword
            onAccepted: dialog.reset()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            BusyIndicator {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                padding: 0
                visible: running
                running: dialog.provider.resetPending
            }
            Text {
                id: messageText
                objectName: "resetMessage"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.provider.resetMessage
                color: dialog.provider.resetMessageIsError ? Style.error : Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            Button {
                objectName: "resetClose"
                flat: true
                text: App.s.close
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: dialog.close()
            }
            BeginButton {
                id: resetButton
                objectName: "resetConfirm"
                label: App.s.resetPassword
                callback: dialog.provider.resetPending ? null : () => dialog.reset()
            }
        }
    }
}
