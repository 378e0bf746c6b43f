import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The root of the screens: the window, the theme and the named routes. The first page is the
// only page on the stack; main() sizes, places and shows the window.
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

    // Route names and the files of their pages. A page is compiled when it is first shown: with a
    // stored login the login page is never needed, and the test screen waits until the login is done.
    readonly property var routes: ({
        "./login": Qt.resolvedUrl("../routes/login/LoginPage.qml"),
        "./test": Qt.resolvedUrl("../routes/gamepad_test/GamepadTest.qml")
    })
    readonly property alias stack: stack

    // Replaces whatever is shown by the page of `name`; nothing stays beneath it. The first page
    // appears at once, later ones with the stack's transition.
    function pushReplacementNamed(name) {
        const page = stack.replace(null, routes[name], {}, stack.empty ? StackView.Immediate : StackView.ReplaceTransition)
        if (page && page.replaceRoute)
            page.replaceRoute.connect(window.pushReplacementNamed)
    }

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component.onCompleted: pushReplacementNamed(App.initialRoute)
}
