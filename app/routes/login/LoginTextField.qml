import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// One input of the login form: a raised card (elevation 10) with a borderless input, a glyph before
// it, a label that moves above the text once the input has focus or text, and an optional control
// at its end (the children of this item). 10 units of inner space on all sides.
Item {
    id: field
    property alias input: input
    property alias text: input.text
    property string label
    property string iconName
    // Keeps only the digits 0 to 9, whether typed or pasted; the caret stays behind the same digit.
    property bool digitsOnly: false
    default property alias trailing: trailingSlot.data

    // Enter (or Return) in the input.
    signal accepted()

    implicitWidth: 400
    implicitHeight: row.implicitHeight + 20

    Elevation {
        source: card
        level: 10
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 12
        color: Style.surfaceContainerLow
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: 12

        Icon {
            objectName: "fieldIcon"
            Layout.leftMargin: 2
            name: field.iconName
            color: Style.secondary
            size: 16
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: 48

            Text {
                id: labelText
                objectName: "fieldLabel"
                readonly property bool floating: input.activeFocus || input.length > 0
                x: 0
                y: floating ? 2 : (parent.height - height) / 2
                transformOrigin: Item.Left
                scale: floating ? 0.75 : 1
                text: field.label
                color: Style.secondary
                font.family: Style.body.family
                font.pixelSize: 14
                font.weight: Font.Normal
                Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            }

            TextField {
                id: input
                objectName: "input"
                Accessible.name: field.label
                // Qt 6.4 answers an empty name for an input in password mode (the password
                // method): the label is its description as well.
                Accessible.description: field.label
                anchors.fill: parent
                leftPadding: 0
                rightPadding: 0
                topPadding: 20
                bottomPadding: 4
                topInset: 0
                bottomInset: 0
                background: Item {}
                color: Style.colorOnSurface
                selectByMouse: true
                font.family: Style.body.family
                font.pixelSize: 16
                font.weight: Font.Normal
                onAccepted: field.accepted()
                onTextChanged: {
                    if (!field.digitsOnly)
                        return
                    const digits = text.replace(/[^0-9]/g, "")
                    if (digits === text)
                        return
                    const caret = text.slice(0, cursorPosition).replace(/[^0-9]/g, "").length
                    text = digits
                    cursorPosition = caret
                }
            }
        }

        Row {
            id: trailingSlot
        }
    }
}
