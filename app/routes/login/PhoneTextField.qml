import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The phone-number input: digits only, no length limit. The button at its end requests an SMS code
// in the code method (its label follows the countdown, a spinner covers it while a request waits)
// and opens the password-reset page in the
// password method.
LoginTextField {
    id: phoneField
    property LoginProvider provider

    readonly property bool codeMethod: !provider || provider.loginMethod === 1

    label: App.s.phoneNumber
    iconName: "phone"
    digitsOnly: true
    input.inputMethodHints: Qt.ImhDigitsOnly
    onTextChanged: if (provider) provider.phoneController = text

    Button {
        id: actionButton
        objectName: "phoneActionButton"
        flat: true
        // Tab reaches it from the phone number; a click leaves the focus in the input.
        focusPolicy: Qt.TabFocus
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { control: actionButton }
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        topInset: 0
        bottomInset: 0
        Material.foreground: Style.primary
        font.family: Style.body.family
        font.pixelSize: 14
        font.weight: Font.Medium
        font.capitalization: Font.MixedCase
        text: phoneField.codeMethod ? (phoneField.provider ? phoneField.provider.countdown.sendLabel : "")
                                    : App.s.forgotPassword
        // A code request waits for the service: a spinner over the label says so, and the holder
        // sends nothing more until the answer (or its time-out) has come.
        readonly property bool busy: phoneField.codeMethod && phoneField.provider !== null
                                     && phoneField.provider.sendPending
        contentItem.opacity: busy ? 0 : 1
        BusyIndicator {
            objectName: "sendBusyIndicator"
            anchors.centerIn: parent
            width: 24
            height: 24
            padding: 0
            visible: running
            running: actionButton.busy
            Material.accent: Style.primary
        }
        onClicked: {
            if (phoneField.codeMethod)
                phoneField.provider._sendMsg()
            else
                phoneField.provider._forgetPwd()
        }
    }
}
