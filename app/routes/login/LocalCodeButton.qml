import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The code that the local account service made, beside a code input: it stays readable there until
// it is used or runs out, whatever notices come and go, and a press types it into the input.
Button {
    id: button
    property string code

    // The code is to go into the input.
    signal use(string code)

    objectName: "localCodeButton"
    visible: code !== ""
    flat: true
    // Tab reaches it from the code input; a click leaves the focus where it was.
    focusPolicy: Qt.TabFocus
    topInset: 0
    bottomInset: 0
    Material.foreground: Style.primary
    font.family: Style.body.family
    font.pixelSize: 14
    font.weight: Font.Medium
    text: App.s.localCodeUse.arg(code)
    Accessible.name: App.s.localCodeUseName.arg(code)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { control: button }
    onClicked: use(code)
}
