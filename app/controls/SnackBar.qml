import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A notice bar across the bottom of the window with a close button. It stays up for the usual
// four seconds.
Popup {
    id: bar
    property alias text: label.text

    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : implicitWidth
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: Style.secondaryContainer }

    function dismiss() {
        close()
    }
    onClosed: destroy()

    Timer { running: bar.opened; interval: 4000; onTriggered: bar.dismiss() }

    contentItem: RowLayout {
        spacing: 8
        Text {
            id: label
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            color: Style.colorOnSecondaryContainer
            font: Style.body
            wrapMode: Text.Wrap
        }
        ToolButton {
            objectName: "snackBarClose"
            Layout.rightMargin: 4
            onClicked: bar.dismiss()
            contentItem: Icon { name: "close"; color: Style.colorOnSecondaryContainer; size: 20 }
        }
    }
}
