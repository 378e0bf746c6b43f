import QtQuick
import QtQuick.Controls
import Padbench

// One controller slot: its title and the controller's name, cut with an ellipsis when too long;
// hovering shows the whole name.
Item {
    id: card
    property string title
    property string name
    readonly property alias shownName: nameText.text
    readonly property alias nameTruncated: nameText.truncated
    readonly property alias hovered: hover.hovered
    readonly property alias nameTip: nameTip

    width: 130
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 4
        Text {
            objectName: "cardTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.title
            color: Style.colorOnSurface
            font: Style.body
            elide: Text.ElideRight
        }
        Text {
            id: nameText
            objectName: "cardName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.name.length > 0 ? card.name : App.s.noConnect
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: Style.body.pixelSize
            font.weight: Style.body.weight
            font.letterSpacing: -1
            elide: Text.ElideRight
        }
    }

    HoverHandler { id: hover }
    // Below the card: above it, the tip would cover the labels of the navigation buttons.
    ToolTip {
        id: nameTip
        objectName: "cardNameTip"
        parent: card
        y: card.height + 4
        visible: hover.hovered && card.name.length > 0
        text: card.name
        delay: 500
    }
}
