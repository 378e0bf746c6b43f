import QtQuick
import Padbench

// The connected-controller list. It owns its holder, which goes when the list leaves the screen;
// the pad under test is the app's.
Item {
    id: list
    readonly property JoystickListProvider provider: App.createJoystickList(list)

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    JoystickListView { id: view; provider: list.provider; pad: App.padUnderTest }
}
