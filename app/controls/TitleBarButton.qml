import QtQuick
import QtQuick.Controls
import Padbench

// A round button filled with primary container showing an icon.
RoundButton {
    id: button
    property string iconName
    property var callback
    // What the button does, for a screen reader (the icon says it to the eye).
    property string label

    Accessible.name: label
    Keys.onReturnPressed: callback()
    Keys.onEnterPressed: callback()

    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    onClicked: callback()
    contentItem: Item {
        Icon { anchors.centerIn: parent; name: button.iconName; size: 20; color: Style.primary }
    }
    background: Rectangle {
        radius: width / 2
        color: Style.primaryContainer
        opacity: button.down ? 0.8 : 1
        FocusRing { control: button; cornerRadius: width / 2 }
    }
}
