import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The root of the screens: the window, the theme and the named routes. The first page is the
// only page on the stack; main() sizes, places and shows the window, before the login gate has
// decided which page comes first: until then the window waits (with a spinner if that takes long).
ApplicationWindow {
    id: window
    // The name the window has for the desktop's task list and a screen reader.
    title: "padbench"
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

    // Route names and the files of their pages. A page is compiled when it is first shown: with a
    // stored login the login page is never needed, and the test screen waits until the login is done.
    readonly property var routes: ({
        "./login": Qt.resolvedUrl("../routes/login/LoginPage.qml"),
        "./test": Qt.resolvedUrl("../routes/gamepad_test/GamepadTest.qml")
    })
    readonly property alias stack: stack

    // Replaces whatever is shown by the page of `name`; nothing stays beneath it. The first page
    // appears at once, also in place of the spinner; later ones with the stack's transition.
    function pushReplacementNamed(name) {
        const first = stack.empty || stack.currentItem.objectName === "waitingPage"
        const page = stack.replace(null, routes[name], {}, first ? StackView.Immediate : StackView.ReplaceTransition)
        if (page && page.replaceRoute)
            page.replaceRoute.connect(window.pushReplacementNamed)
    }

    Component {
        id: waitingPage
        Item {
            objectName: "waitingPage"
            // The spinner shows only when the wait is long enough to be seen (a slow keyring): a
            // stored login is usually checked within a few frames, and a spinner that appears for
            // those would cost the first page its start (its animation keeps the renderer busy).
            BusyIndicator {
                objectName: "waitingSpinner"
                anchors.centerIn: parent
                running: false
                Timer { interval: 300; running: true; onTriggered: parent.running = true }
            }
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
    }
    Connections {
        target: App
        function onInitialRouteChanged() {
            if (App.initialRoute !== "")
                window.pushReplacementNamed(App.initialRoute)
        }
        // After the control that asked (the drawer's logout) has finished its click.
        function onRouteRequested(route) {
            Qt.callLater(window.pushReplacementNamed, route)
        }
    }

    Component.onCompleted: {
        if (App.initialRoute !== "")
            pushReplacementNamed(App.initialRoute)
        else
            stack.push(waitingPage, {}, StackView.Immediate)
    }
}
