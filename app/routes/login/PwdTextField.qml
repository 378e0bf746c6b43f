import QtQuick
import QtQuick.Controls
import Padbench

// The one input for the password (method 2) and the SMS code (method 1). In the password method
// the text is hidden with "•" until the eye button at its end shows it; the code is always shown,
// and with the local account service the code it made stands at the input's end.
LoginTextField {
    id: secretField
    property LoginProvider provider
    property bool obscured: true

    readonly property bool passwordMethod: provider !== null && provider.loginMethod === 2

    label: passwordMethod ? App.s.password : App.s.smsCode
    iconName: passwordMethod ? "shield" : "verifiedUser"
    input.echoMode: passwordMethod && obscured ? TextInput.Password : TextInput.Normal
    input.passwordCharacter: "•"
    onTextChanged: if (provider) provider.secretController = text

    LocalCodeButton {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        code: !secretField.passwordMethod && secretField.provider ? secretField.provider.localCode : ""
        onUse: code => {
            secretField.text = code
            secretField.input.forceActiveFocus()
        }
    }
    ToolButton {
        id: eyeButton
        objectName: "eyeButton"
        visible: secretField.passwordMethod
        // Tab reaches it after the password; a click leaves the focus in the input.
        focusPolicy: Qt.TabFocus
        Accessible.name: secretField.obscured ? App.s.showPassword : App.s.hidePassword
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { control: eyeButton; cornerRadius: width / 2; anchors.margins: -2 }
        topInset: 0
        bottomInset: 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        contentItem: Item {
            implicitWidth: 16
            implicitHeight: 16
            Icon {
                objectName: "eyeIcon"
                anchors.centerIn: parent
                name: "visibility"
                size: 16
                color: secretField.obscured ? Style.primary : Style.primaryContainer
            }
        }
        onClicked: secretField.obscured = !secretField.obscured
    }
}
