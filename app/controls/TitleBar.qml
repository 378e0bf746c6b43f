import QtQuick
import QtQuick.Controls
import Padbench

// The app's own title bar: a raised card with the coloured strip and the logo. Dragging it moves
// the window, a double click maximises or restores it, and the menu button opens the drawer.
Item {
    id: bar
    signal menuRequested()

    // Light themes: strip in primary, logo in primary container; dark themes: strip in the low
    // surface container, logo in primary.
    readonly property color stripColor: Style.isDark ? Style.surfaceContainerLow : Style.primary
    readonly property color logoColor: Style.isDark ? Style.primary : Style.primaryContainer

    implicitHeight: 70

    Elevation {
        source: card
        fullWidth: true
    }
    Rectangle {
        id: card
        anchors.fill: parent
        color: Style.surface

        Rectangle {
            id: strip
            objectName: "titleStrip"
            width: parent.width
            height: 45
            color: bar.stripColor

            Logo {
                objectName: "titleLogo"
                x: 15
                width: 110
                // The 110 x 50 logo box, held to the strip's height so that the ring is never cut.
                height: Math.min(50, strip.height)
                anchors.verticalCenter: parent.verticalCenter
                logoColor: bar.logoColor
                stripColor: bar.stripColor
            }
        }
    }

    // The caption: everything but the button.
    DragHandler {
        target: null
        onActiveChanged: {
            const window = bar.Window.window
            if (active && window && window.visibility !== Window.FullScreen)
                window.startSystemMove()
        }
    }
    TapHandler {
        onDoubleTapped: {
            const window = bar.Window.window
            if (!window)
                return
            if (window.visibility === Window.Maximized)
                window.showNormal()
            else
                window.showMaximized()
        }
    }

    TitleBarButton {
        objectName: "menuButton"
        label: App.s.menu
        anchors.top: parent.top
        anchors.topMargin: 18
        anchors.right: parent.right
        anchors.rightMargin: 10
        iconName: "menuOpen"
        callback: () => bar.menuRequested()
    }
}
