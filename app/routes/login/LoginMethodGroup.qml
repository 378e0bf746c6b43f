import QtQuick
import Padbench

// The two login methods side by side, 50 apart: "短信登录" (1) and "密码登录" (2). The selected one
// is in primary and its bar grows to 90 wide over 300 ms; the other's shrinks to nothing.
Row {
    id: group
    property int selectedMethod: 1

    // A tap on an option; the option is already the selected one.
    signal methodSelected(int method)

    spacing: 50

    component MethodOption: Column {
        id: option
        property int method
        property alias text: label.text
        readonly property bool selected: group.selectedMethod === method

        spacing: 5
        // A tab for the keyboard and a screen reader too: Tab reaches it, Space or Enter chooses it.
        activeFocusOnTab: true
        Accessible.role: Accessible.PageTab
        Accessible.name: label.text
        Accessible.selected: selected
        Accessible.onPressAction: choose()
        Keys.onSpacePressed: choose()
        Keys.onReturnPressed: choose()
        Keys.onEnterPressed: choose()
        function choose() {
            group.selectedMethod = option.method
            group.methodSelected(option.method)
        }

        Text {
            id: label
            objectName: "methodLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            color: option.selected ? Style.primary : Style.secondary
            // The headline-small size at weight 600.
            font.family: Style.body.family
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        // The bar's place keeps its size, so the option does not change height while the bar
        // shrinks to nothing.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 90
            height: 3
            Rectangle {
                objectName: "methodBar"
                anchors.centerIn: parent
                height: 3
                width: option.selected ? 90 : 0
                color: option.selected ? Style.primary : Style.surface
                Behavior on width { NumberAnimation { duration: 300 } }
                Behavior on color { ColorAnimation { duration: 300 } }
            }
        }

        TapHandler {
            onTapped: option.choose()
        }
        // Left and Right move to the other option.
        Keys.onLeftPressed: group.focusOption(0)
        Keys.onRightPressed: group.focusOption(1)
        FocusRing { control: option; anchors.margins: -4 }
    }

    function focusOption(i) {
        (i === 0 ? codeOption : passwordOption).forceActiveFocus(i === 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }

    MethodOption { id: codeOption; objectName: "codeMethodOption"; method: 1; text: App.s.smsLogin }
    MethodOption { id: passwordOption; objectName: "passwordMethodOption"; method: 2; text: App.s.passwordLogin }
}
