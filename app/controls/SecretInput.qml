import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A password input of the account forms: its label floats above the text, which is hidden with
// "•"; a screen reader reads the label. Enter is `accepted`.
TextField {
    id: input
    property string label

    Layout.fillWidth: true
    placeholderText: label
    Accessible.name: label
    echoMode: TextInput.Password
    passwordCharacter: "•"
    selectByMouse: true
    font.family: Style.body.family
    font.pixelSize: 16
}
