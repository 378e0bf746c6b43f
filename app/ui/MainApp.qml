import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The root of the screens: the window, the theme and the named routes. The first page is the
// only page on the stack; main() sizes, places and shows the window, before the login gate has
// decided which page comes first: until then the window waits with a spinner.
ApplicationWindow {
    id: window
    visible: false
    width: 900
    height: 800
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Style.surface
    font: Style.body

    Material.theme: Style.isDark ? Material.Dark : Material.Light
    Material.primary: Style.primary
    Material.accent: Style.primary
    Material.background: Style.surface
    Material.foreground: Style.colorOnSurface

    // Route names and their pages.
    readonly property var routes: ({ "./login": loginPage, "./test": testPage })
    readonly property alias stack: stack

    // Replaces whatever is shown by the page of `name`; nothing stays beneath it.
    function pushReplacementNamed(name) {
        stack.replace(null, routes[name])
    }

    Component { id: testPage; GamepadTest {} }
    Component { id: loginPage; LoginPage { onReplaceRoute: route => window.pushReplacementNamed(route) } }
    Component {
        id: waitingPage
        Item {
            objectName: "waitingPage"
            BusyIndicator { anchors.centerIn: parent; running: true }
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: App.initialRoute !== "" ? window.routes[App.initialRoute] : waitingPage
    }
    Connections {
        target: App
        function onInitialRouteChanged() {
            if (App.initialRoute !== "")
                window.pushReplacementNamed(App.initialRoute)
        }
    }
}
