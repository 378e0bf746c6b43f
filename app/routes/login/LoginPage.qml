import QtQuick
import QtQuick.Controls
import Padbench

// The first page when there is no valid login. No title bar; the side drawer hangs on both
// sides and opens only by a drag from the window's left or right edge.
Page {
    id: page
    readonly property alias body: body
    readonly property alias leftDrawer: leftDrawer
    readonly property alias rightDrawer: rightDrawer

    // The login is stored: the page gives way to `route` ("./test") and leaves the navigation stack.
    signal replaceRoute(string route)

    // The page's name for a screen reader.
    title: App.s.loginButton
    background: Rectangle { color: Style.surface }

    LoginBody {
        id: body
        anchors.fill: parent
        onReplaceRoute: route => page.replaceRoute(route)
    }

    KorvanDrawer { id: leftDrawer; objectName: "leftDrawer"; edge: Qt.LeftEdge }
    KorvanDrawer { id: rightDrawer; objectName: "rightDrawer"; edge: Qt.RightEdge }
}
