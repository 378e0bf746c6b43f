import QtQuick
import Padbench

// The focus indicator of a control: a 3-unit outline in secondary, 2 units outside the control's
// edge, drawn only while the control has focus that came from the keyboard (`visualFocus`), so a
// mouse user never sees it. Every control that takes the keyboard's focus shows it: put one inside
// the control (as a child of its background or of the control itself); CardButton has its own.
Rectangle {
    objectName: "focusRing"
    property Item control: parent
    property real cornerRadius: 8

    anchors.fill: parent
    anchors.margins: -5
    radius: cornerRadius + 5
    color: "transparent"
    border.width: 3
    border.color: Style.secondary
    // A control knows whether its focus came from the keyboard; a plain item that takes the
    // keyboard (Tab reaches it, a tap does not focus it) shows the ring while it has the focus.
    visible: control !== null && (control.visualFocus !== undefined ? control.visualFocus === true : control.activeFocus)
    z: 100
}
