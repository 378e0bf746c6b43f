import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A notice bar across the bottom of the window: the text, an optional action button and a close
// button. A passing notice goes after `timeout` (the usual four seconds; 0: until it is closed);
// a standing one stays until it is dismissed. Notice creates, shows and hides the bars; a page never makes one itself.
//
// The text is always plain text: a service's message such as "<b>x</b>" or an <img> tag is shown
// as the characters it is made of, never as markup.
Popup {
    id: bar
    property alias text: label.text
    property string actionText: ""
    // A catalogue key for the action's label in place of actionText: the label follows the language.
    property string actionKey: ""
    readonly property string actionLabel: actionKey !== "" ? App.s[actionKey] : actionText
    property bool standing: false
    property int timeout: 4000
    // The item that put the notice up; a passing notice goes when it goes (QML clears an object
    // property whose object is destroyed, and notifies).
    property QtObject owner: null
    onOwnerChanged: if (owner === null && !standing && !_gone) dismiss()
    readonly property alias label: label
    // The user pressed the close button.
    signal closePressed()
    signal actionTriggered()

    // Set by dismiss(): the bar is gone for good once its closing has ended. A standing bar that
    // is only hidden (behind a passing notice) keeps living.
    property bool _gone: false

    // A bar on its way out takes no more clicks: they go to what is under it.
    enabled: !_gone
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : implicitWidth
    // Bound, so that the bar grows when its text wraps to more lines after it opened.
    height: implicitHeight
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: Style.secondaryContainer }

    function dismiss() {
        _gone = true
        close()
    }
    onClosed: if (_gone) destroy()

    Timer { running: bar.opened && !bar.standing && bar.timeout > 0; interval: bar.timeout; onTriggered: bar.dismiss() }

    contentItem: RowLayout {
        spacing: 8
        // Announced by a screen reader as it comes up (a popup takes no Accessible of its own): a
        // notification, which Orca reads when it shows (an alert it reads only as a window).
        Accessible.role: Accessible.Notification
        Accessible.name: label.text
        Text {
            id: label
            objectName: "noticeText"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            color: Style.colorOnSecondaryContainer
            font: Style.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Button {
            id: action
            objectName: "noticeAction"
            visible: bar.actionLabel !== ""
            text: bar.actionLabel
            flat: true
            onClicked: bar.actionTriggered()
            contentItem: Text {
                text: action.text
                color: Style.primary
                font: Style.body
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        ToolButton {
            objectName: "snackBarClose"
            Accessible.name: App.s.close
            Layout.rightMargin: 4
            onClicked: bar.closePressed()
            contentItem: Icon { name: "close"; color: Style.colorOnSecondaryContainer; size: 20 }
        }
    }
}
