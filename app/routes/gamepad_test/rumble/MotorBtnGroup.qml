import QtQuick
import QtQuick.Controls
import Padbench

// The drawing with the chosen motors marked and the two motor buttons under it. Every draw of
// the group (on entry, after a press, after a change of theme, language or pad) brings up the
// hint that the triggers drive the motors, or, with no pad connected, that there is none.
Column {
    id: group
    property RumbleProvider provider
    // The chosen RumbleType: the page asks for the handle motors when it opens.
    property int chosen: 1
    readonly property alias motorView: motorView
    readonly property alias padLabel: padLabel

    spacing: 0

    function choose(type) {
        chosen = type
        if (provider)
            provider.controlRumble(type)
        showTooltip()
    }
    // Without a pad there is nothing to rumble: the hint says so instead.
    readonly property bool hasPad: App.padUnderTest !== null && App.padUnderTest.present
    function showTooltip() {
        Qt.callLater(() => Notice.snackBar(group, group.hasPad ? App.s.motorTooltips : App.s.rumbleNeedsPad))
    }
    onHasPadChanged: showTooltip()

    Component.onCompleted: showTooltip()
    Connections {
        target: App.s
        function onTextsChanged() { group.showTooltip() }
    }
    Connections {
        target: App.theme
        function onThemeChanged() { group.showTooltip() }
    }

    JoystickMotorView {
        id: motorView
        objectName: "motorView"
        anchors.horizontalCenter: parent.horizontalCenter
        rumbleType: group.chosen
    }
    // The pad whose triggers the bars show and whose motors rumble, in the space above the buttons.
    Item {
        width: motorView.width
        height: 90
        PadUnderTestLabel {
            id: padLabel
            objectName: "rumblePadLabel"
            y: 20
            width: parent.width + 100
            x: -50
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        Repeater {
            // RumbleType values: the handle motors, then the trigger motors.
            model: [1, 2]
            delegate: Button {
                id: motorBtn
                required property int modelData
                readonly property bool isChosen: group.chosen === modelData
                objectName: modelData === 2 ? "motorTrigger" : "motorJoy"
                text: modelData === 2 ? App.s.motorTrigger : App.s.motorJoy
                padding: 20
                onClicked: group.choose(modelData)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: isChosen
                contentItem: Text {
                    text: motorBtn.text
                    font.family: Style.body.family
                    font.pixelSize: 14
                    font.weight: Font.Black
                    color: motorBtn.isChosen ? Style.primaryContainer : Style.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Style.kBeginBtnShape
                    color: motorBtn.isChosen ? Style.primary : Style.primaryContainer
                    opacity: motorBtn.down ? 0.85 : 1
                    FocusRing { control: motorBtn; cornerRadius: parent.radius }
                }
            }
        }
    }
}
