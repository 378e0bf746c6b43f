import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A notice bar like the one of Notice.snackBar, but with one action button in place of the close
// button. Pressing the action runs it and takes the bar down. It stays up for the usual four
// seconds; Notice takes it down when another notice replaces it.
Popup {
    id: bar
    property alias text: label.text
    property alias actionText: action.text
    signal actionTriggered()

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
        Button {
            id: action
            objectName: "noticeAction"
            Layout.rightMargin: 8
            flat: true
            onClicked: {
                bar.actionTriggered()
                bar.dismiss()
            }
            contentItem: Text {
                text: action.text
                color: Style.primary
                font: Style.body
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
