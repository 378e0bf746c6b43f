import QtQuick
import QtQuick.Controls
import Padbench

// A card that acts as a button: the mouse presses it, Tab reaches it, Space and Enter press it,
// and a screen reader hears it as a button with `Accessible.name` (its whole content in one line:
// set it). While it has the keyboard's focus it is outlined (FocusRing, never after a click).
// Draw the card in `background` and `contentItem`; the texts inside stay plain Text, the card's
// name says them.
AbstractButton {
    id: card
    property real cornerRadius: 10

    focusPolicy: enabled ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing { control: card; cornerRadius: card.cornerRadius }
}
