import QtQuick
import QtQuick.Controls
import Padbench

// The test screen: the frame with its pages, and the drawer on both sides.
Page {
    id: screen
    property alias body: body
    readonly property alias leftDrawer: leftDrawer
    readonly property alias rightDrawer: rightDrawer

    // The page's name for a screen reader.
    title: App.s.testScreenTitle
    background: Rectangle { color: Style.surface }

    // Escape closes the notice shown, as its close button does, when no control or view below
    // took the key.
    Keys.onEscapePressed: (event) => {
        event.accepted = Notice.current !== null && Notice.current.visible
        if (event.accepted)
            Notice.current.closePressed()
    }

    MainBody {
        id: body
        anchors.fill: parent
        // The drawer slides in on the side of the title bar's menu button.
        onMenuRequested: rightDrawer.open()
    }

    // What became of the run history (a damaged file moved aside, a run not saved).
    Connections {
        target: App
        function onHistoryNotice(text) { Notice.snackBar(screen, text) }
    }

    KorvanDrawer { id: leftDrawer; objectName: "leftDrawer"; edge: Qt.LeftEdge }
    KorvanDrawer { id: rightDrawer; objectName: "rightDrawer"; edge: Qt.RightEdge }
}
