pragma Singleton
import QtQuick

// snackBar(context, text): one notice bar at a time at the bottom of the window that shows
// `context`; a new notice replaces the one shown.
QtObject {
    property var current: null
    readonly property Component bar: Qt.createComponent(Qt.resolvedUrl("SnackBar.qml"))

    function snackBar(context, text) {
        if (current)
            current.dismiss()
        // The root of the item tree: the window's content item.
        let root = context
        while (root.parent)
            root = root.parent
        current = bar.createObject(root, { text: text })
        current.open()
        return current
    }
}
