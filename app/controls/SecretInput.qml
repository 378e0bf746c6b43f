import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A password input of the account forms: its label floats above the text, which is hidden with
// "•". Enter is `accepted`. Qt gives a password input no accessible name (Qt 6.4 answers an empty
// one for any input in password mode), so a screen reader finds the label in its description.
TextField {
    id: input
    property string label

    Layout.fillWidth: true
    placeholderText: label
    Accessible.name: label
    Accessible.description: label
    echoMode: TextInput.Password
    passwordCharacter: "•"
    selectByMouse: true
    font.family: Style.body.family
    font.pixelSize: 16
}
