import QtQuick
import QtQuick.Controls
import Padbench

// One controller slot: its title and the controller's name, whole on up to two lines. A card with
// a pad can be pressed (mouse, Space or Enter) to make that pad the pad under test, which is
// marked: the card is outlined in primary and its title carries "In test". A card can also show
// the pad under test that was unplugged: outlined in error, "Unplugged". Only a name too long
// even for two lines is cut, and shown whole on hovering. The keyboard's focus outlines it.
CardButton {
    id: card
    property string title
    property string name
    // SDL instance id of the pad in the slot; -1 for none.
    property int instanceId: -1
    // The pad under test is this one.
    property bool inTest: false
    // This card shows the pad under test, which was unplugged.
    property bool gone: false

    readonly property alias shownName: nameText.text
    readonly property alias nameTruncated: nameText.truncated
    readonly property string badge: gone ? App.s.padUnplugged : inTest ? App.s.padInTest : ""
    readonly property color markColor: gone ? Style.error : Style.primary
    readonly property alias nameTip: nameTip

    width: 190
    height: 80
    padding: 0
    enabled: instanceId >= 0 || gone
    hoverEnabled: true
    focusPolicy: instanceId >= 0 ? Qt.StrongFocus : Qt.NoFocus

    // An empty slot is no button: it only says that nothing is connected there.
    Accessible.role: instanceId >= 0 || gone ? Accessible.Button : Accessible.StaticText
    Accessible.name: title + ", " + nameText.text + (badge.length > 0 ? ", " + badge : "")
    Accessible.description: instanceId >= 0 && !inTest ? App.s.pickPadHint : ""

    background: Rectangle {
        objectName: "cardMark"
        radius: 10
        color: card.inTest || card.gone ? Qt.rgba(card.markColor.r, card.markColor.g, card.markColor.b, 0.10)
                                        : card.hovered && card.instanceId >= 0
                                          ? Qt.rgba(Style.primary.r, Style.primary.g, Style.primary.b, 0.05)
                                          : "transparent"
        border.width: card.inTest || card.gone ? 2 : 0
        border.color: card.markColor
    }

    // The title keeps its place whatever the name: a name on one line sits where it always did,
    // and a second line goes below it.
    contentItem: Item {
        Row {
            id: titleRow
            y: 14
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Text {
                objectName: "cardTitle"
                text: card.title
                color: card.inTest || card.gone ? card.markColor : Style.colorOnSurface
                font: Style.body
            }
            Rectangle {
                objectName: "cardBadge"
                visible: card.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 10
                height: badgeText.implicitHeight + 2
                radius: height / 2
                color: card.markColor
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    color: card.gone ? Style.surface : Style.colorOnPrimary
                    font.family: Style.body.family
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            id: nameText
            objectName: "cardName"
            y: 36
            x: 4
            width: parent.width - 8
            horizontalAlignment: Text.AlignHCenter
            text: card.name.length > 0 ? card.name : App.s.noConnect
            color: card.gone ? Style.error : Style.colorOnSurface
            opacity: card.gone ? 0.8 : 1
            font.family: Style.body.family
            font.pixelSize: Style.body.pixelSize
            font.weight: Style.body.weight
            font.letterSpacing: -0.5
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    // Below the card: above it, the tip would cover the labels of the navigation buttons.
    ToolTip {
        id: nameTip
        objectName: "cardNameTip"
        parent: card
        y: card.height + 4
        visible: card.hovered && nameText.truncated
        text: card.name
        delay: 500
    }
}
