import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A stored stick-check run over the whole window: the title bar, a line naming the run, the
// stick's panel as the page drew it when the run finished (its plot of the sectors reached and
// the figures), without Begin or Reset, and a button back. `provider` holds the stored stick and
// runs nothing.
Popup {
    id: dialog
    property StickCheckHolder provider
    // 0 the left stick, 1 the right one.
    property int stickIndex: 0
    property string caption: ""
    readonly property alias panel: panel
    readonly property alias backButton: backButton
    readonly property alias drawer: drawer

    objectName: "storedStickView"
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 800
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    focus: true
    background: Rectangle { color: Style.surface }
    enter: null
    exit: null

    contentItem: ColumnLayout {
        spacing: 16

        TitleBar {
            Layout.fillWidth: true
            onMenuRequested: drawer.open()
        }
        NamedText {
            objectName: "stickCaption"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: dialog.caption
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        StickPanel {
            id: panel
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            provider: dialog.provider
            stickIndex: dialog.stickIndex
            stored: true
            title: App.s.stickCheck + " · " + (dialog.stickIndex === 1 ? App.s.rightStick : App.s.leftStick)
        }
        Item { Layout.fillHeight: true }
        BeginButton {
            id: backButton
            objectName: "stickBack"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            label: App.s.back
            callback: () => dialog.close()
        }
    }

    KorvanDrawer {
        id: drawer
        objectName: "stickDrawer"
        // On the side of the title bar's menu button, which opens it.
        edge: Qt.RightEdge
        parent: dialog.parent
        z: dialog.z + 1
    }
}
