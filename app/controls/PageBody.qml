import QtQuick
import QtQuick.Controls
import Padbench

// The body of a page or a view, for windows shorter than its content (the window opens at 900 x
// 800 where the screen has room, and every page stays usable down to 900 x 640): the content
// scrolls when it is taller than the space it is given, a scroll bar shows that it does, and the
// control the keyboard moves to is brought into view, clear of the notice bar at the window's
// foot. Put the page's content in as children, laid out from the top (anchors.horizontalCenter
// to centre it); the body is as tall as their bounding box.
//
//     PageBody {
//         anchors.fill: parent
//         Column { anchors.horizontalCenter: parent.horizontalCenter; y: 10; … }
//     }
Flickable {
    id: body
    // What the body holds, for a screen reader: its scroll bar's name.
    property string name
    // Room left under the content.
    property real bottomPadding: 8
    // A body of a view that lies over the window's notices (the distribution view, the history)
    // keeps no room for them.
    property bool overNotices: false
    // The space kept free under the content: the notice bar on screen covers the window's foot,
    // and the last row of the content can be scrolled out from under it.
    readonly property real noticeHeight: !overNotices && Notice.current && Notice.current.visible ? Notice.current.height : 0

    // Where the content ends; it scrolls only when that lies under the notice bar or below the
    // body's foot. (Taken as the content's box changes, not bound to it: the box is laid out
    // again while the body takes its new height.)
    property real contentBottom: 0
    function _measure() {
        contentBottom = contentItem.childrenRect.y + contentItem.childrenRect.height
    }
    Connections {
        target: body.contentItem
        function onChildrenRectChanged() { body._measure() }
    }
    Component.onCompleted: _measure()

    clip: true
    contentWidth: width
    contentHeight: contentBottom + bottomPadding
    bottomMargin: noticeHeight
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    interactive: contentBottom + noticeHeight > height + 1
    ScrollBar.vertical: ScrollBar {
        id: scrollBar
        objectName: "pageScrollBar"
        policy: body.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: body.name
        contentItem: Rectangle {
            implicitWidth: 6
            radius: 3
            color: Style.secondary
            opacity: scrollBar.pressed ? 0.9 : 0.55
        }
    }

    // Scrolls so that `item`, somewhere inside the body, is in view above the notice bar.
    function bringIntoView(item) {
        if (!item || !interactive)
            return
        let inside = item
        while (inside && inside !== contentItem)
            inside = inside.parent
        if (!inside)
            return
        const box = item.mapToItem(contentItem, 0, 0, item.width, item.height)
        const margin = 12
        const visibleHeight = height - noticeHeight
        let y = contentY
        if (box.y - margin < y)
            y = box.y - margin
        else if (box.y + box.height + margin > y + visibleHeight)
            y = box.y + box.height + margin - visibleHeight
        contentY = Math.max(0, Math.min(y, contentHeight + bottomMargin - height))
    }
    Connections {
        target: body.Window.window
        function onActiveFocusItemChanged() { body.bringIntoView(body.Window.activeFocusItem) }
    }
}
