import QtQuick
import QtQuick.Controls
import Padbench

// The first page when there is no valid login. No title bar; the language button at the top
// right switches the language, and the side drawer hangs on both sides, opened by a drag from the
// window's left or right edge.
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

    // The language, switched in place: the page has no title bar, and its drawers open only by a
    // drag from the window's edge.
    Button {
        id: languageButton
        objectName: "languageButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        flat: true
        text: App.s.languageName
        Accessible.name: App.s.languageName
        Accessible.description: App.s.languageButton
        ToolTip.visible: hovered
        ToolTip.text: App.s.languageButton
        ToolTip.delay: 500
        onClicked: App.language.isZh = !App.language.isZh
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: Row {
            spacing: 6
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "translate"; color: Style.primary; size: 20 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: languageButton.text
                color: Style.primary
                font: Style.body
            }
        }
        FocusRing { control: languageButton; anchors.margins: 2 }
    }

    KorvanDrawer { id: leftDrawer; objectName: "leftDrawer"; edge: Qt.LeftEdge }
    KorvanDrawer { id: rightDrawer; objectName: "rightDrawer"; edge: Qt.RightEdge }
}
