import QtQuick
import QtQuick.Layouts
import Padbench

// The frame: title bar, navigation buttons, the controller list and the current test page.
ColumnLayout {
    id: body
    signal menuRequested()

    property int currentRoute: Routes.pollrate
    readonly property alias titleBar: titleBar
    readonly property alias navButton: navButton
    readonly property alias pageIndex: pageIndex

    function _onItemTapped(route) {
        currentRoute = route
    }

    spacing: 0

    TitleBar {
        id: titleBar
        Layout.fillWidth: true
        onMenuRequested: body.menuRequested()
    }
    Item { implicitHeight: 20 }
    NavButton {
        id: navButton
        objectName: "navButtonRow"
        Layout.alignment: Qt.AlignHCenter
        actions: [
            () => body._onItemTapped(Routes.pollrate),
            () => body._onItemTapped(Routes.rumble),
            () => body._onItemTapped(Routes.resolution),
            () => body._onItemTapped(Routes.stickCheck),
            () => body._onItemTapped(Routes.buttons)
        ]
    }
    JoystickNameList {
        objectName: "joystickNameList"
        Layout.alignment: Qt.AlignHCenter
    }
    PageIndex {
        id: pageIndex
        objectName: "pageIndex"
        Layout.fillWidth: true
        Layout.fillHeight: true
        route: body.currentRoute
    }
}
