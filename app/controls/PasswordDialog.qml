import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// The account's password, set for the first time or changed (then with the current one), over the
// whole window. Opening it asks the account service whether the account has a password; what the
// service or the checks say shows under the inputs, in the dialog itself.
Dialog {
    id: dialog
    readonly property AccountProvider account: App.account
    readonly property bool changing: account.passwordState === AccountProvider.HasPassword
    readonly property alias currentInput: currentInput
    readonly property alias passwordInput: passwordInput
    readonly property alias repeatInput: repeatInput
    readonly property alias saveButton: saveButton
    readonly property alias messageText: messageText

    objectName: "passwordDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    enter: null
    exit: null
    title: changing ? App.s.changePasswordTitle : App.s.setPasswordTitle
    background: Rectangle { color: Style.surface; radius: 12; border.color: Style.primary }
    header: Text {
        objectName: "passwordDialogTitle"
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

    function clearInputs() {
        currentInput.text = ""
        passwordInput.text = ""
        repeatInput.text = ""
    }
    function save() {
        account.setPassword(currentInput.text, passwordInput.text, repeatInput.text)
    }

    onAboutToShow: {
        clearInputs()
        account.checkPassword()
    }
    onOpened: (changing ? currentInput : passwordInput).forceActiveFocus()
    onClosed: {
        clearInputs()
        account.closePassword()
    }
    Connections {
        target: dialog.account
        function onPasswordSaved() { dialog.clearInputs() }
        // Once the service has said which form it is, the first input takes the keyboard.
        function onPasswordStateChanged() {
            if (dialog.opened)
                (dialog.changing ? currentInput : passwordInput).forceActiveFocus()
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        NamedText {
            objectName: "passwordDialogHint"
            Layout.fillWidth: true
            text: App.s.setPasswordHint
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        SecretInput {
            id: currentInput
            objectName: "currentPasswordInput"
            visible: dialog.changing
            label: App.s.currentPassword
            onAccepted: passwordInput.forceActiveFocus()
        }
        SecretInput {
            id: passwordInput
            objectName: "newPasswordInput"
            enabled: dialog.account.passwordState !== AccountProvider.PasswordUnknown
            label: App.s.newPassword
            onAccepted: repeatInput.forceActiveFocus()
        }
        SecretInput {
            id: repeatInput
            objectName: "repeatPasswordInput"
            enabled: passwordInput.enabled
            label: App.s.repeatPassword
            onAccepted: dialog.save()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            BusyIndicator {
                objectName: "passwordBusy"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                padding: 0
                visible: running
                running: dialog.account.busy
            }
            Text {
                id: messageText
                objectName: "passwordMessage"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.account.message
                color: dialog.account.messageIsError ? Style.error : Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 14
                wrapMode: Text.Wrap
                // Read out as it changes.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            Button {
                id: passwordClose
                objectName: "passwordClose"
                flat: true
                text: App.s.close
                font.capitalization: Font.MixedCase
                Accessible.name: text
                FocusRing { control: passwordClose; anchors.margins: 2 }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: dialog.close()
            }
            BeginButton {
                id: saveButton
                objectName: "passwordSave"
                label: App.s.savePassword
                callback: passwordInput.enabled && !dialog.account.busy ? () => dialog.save() : null
            }
        }
    }
}
