import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A stored stick-check run over the whole window: the title bar, a line naming the run, the
// stick's panels as the page drew them when the run finished (its plot of the sectors reached and
// the figures; its dead zones and snapback, each a section of its own when measured), or a
// trigger's resolution, without Begin or Reset, and a button back. `provider` holds the stored
// stick or trigger and runs nothing.
Popup {
    id: dialog
    property StickCheckHolder provider
    // 0 the left stick, 1 the right one.
    property int stickIndex: 0
    // A trigger's run: 0 the left trigger, 1 the right one; -1 a stick's run.
    property int triggerIndex: -1
    readonly property StickCheckStick stick: provider ? (stickIndex === 1 ? provider.right : provider.left) : null
    // The sections a stick's run has: centre and range, dead zones, snapback.
    readonly property var sections: {
        if (!stick || triggerIndex >= 0)
            return []
        const list = []
        if (stick.centreState !== 0 || stick.rangeState !== 0 || (stick.deadZone.state === 0 && stick.snapback.state === 0))
            list.push(0)
        if (stick.deadZone.state === 2)
            list.push(1)
        if (stick.snapback.state === 2)
            list.push(2)
        return list
    }
    property int section: sections.length ? sections[0] : 0
    readonly property alias deadZonePanel: deadZonePanel
    readonly property alias snapbackPanel: snapbackPanel
    readonly property alias triggerPanel: triggerPanel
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
        Row {
            objectName: "storedSections"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            visible: dialog.sections.length > 1
            Accessible.role: Accessible.PageTabList
            Accessible.name: App.s.stickSections
            Repeater {
                model: dialog.sections
                delegate: SamplesButton {
                    required property int modelData
                    objectName: "storedSection" + modelData
                    width: 170
                    height: 32
                    text: [App.s.stickSectionRange, App.s.stickSectionDeadZones, App.s.stickSectionSnapback][modelData]
                    value: modelData
                    selected: dialog.section
                    onClicked: dialog.section = modelData
                }
            }
        }
        StickPanel {
            id: panel
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            visible: dialog.triggerIndex < 0 && dialog.section === 0
            provider: dialog.provider
            stickIndex: dialog.stickIndex
            stored: true
            title: App.s.stickCheck + " · " + (dialog.stickIndex === 1 ? App.s.rightStick : App.s.leftStick)
        }
        DeadZonePanel {
            id: deadZonePanel
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            visible: dialog.triggerIndex < 0 && dialog.section === 1
            provider: dialog.provider
            stickIndex: dialog.stickIndex
            stored: true
            title: panel.title
        }
        SnapbackPanel {
            id: snapbackPanel
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            visible: dialog.triggerIndex < 0 && dialog.section === 2
            provider: dialog.provider
            stickIndex: dialog.stickIndex
            stored: true
            title: panel.title
        }
        TriggerResolutionPanel {
            id: triggerPanel
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            visible: dialog.triggerIndex >= 0
            provider: dialog.provider
            triggerIndex: Math.max(0, dialog.triggerIndex)
            stored: true
            title: App.s.stickCheck + " · " + (dialog.triggerIndex === 1 ? App.s.triggerRight : App.s.triggerLeft)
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
