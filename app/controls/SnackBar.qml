import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// A notice bar across the bottom of the window: the text, an optional action button and a close
// button. A passing notice without an action goes after `timeout` (the usual four seconds; 0:
// until it is closed), never while the pointer rests on it or the keyboard is in it; one with an
// action stays until it is closed, replaced or its page goes, so that nobody loses the action on
// the way to it. A standing one stays until it is dismissed. Notice creates, shows and hides the
// bars; a page never makes one itself.
//
// The keyboard reaches the bar's buttons like any other: Tab from the last control of the window
// (Shift+Tab from the first) goes into the bar, and on out of it again; F6 jumps into the bar
// and back to where the focus was; Escape closes it. (A popup is a fence the focus chain does not
// cross by itself.)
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
    readonly property alias actionButton: action
    readonly property alias closeButton: closeButton
    // The user pressed the close button (or Escape in the bar).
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
        // (Disabled as it goes, the bar loses the keyboard at once.)
        _handBack = _handBack || hasKeyboard
        _gone = true
        close()
    }
    onClosed: {
        // Unless the keyboard went on meanwhile (into the notice that took this one's place).
        const now = parent ? parent.Window.activeFocusItem : null
        if (_handBack && (!now || now === parent || !now.visible))
            goBack(Qt.PopupFocusReason)
        _handBack = false
        if (_gone)
            destroy()
    }

    // The keyboard: where the focus was before it came into the bar.
    readonly property bool onScreen: Notice.current === bar && visible && !_gone
    readonly property bool hasKeyboard: action.activeFocus || closeButton.activeFocus
    property Item _cameFrom: null
    readonly property Item firstInBar: action.visible ? action : closeButton
    function firstInWindow() { return keys.firstInWindow() }
    function lastInWindow() { return keys.lastInWindow() }
    // Into the bar (remembering where the focus was), or back there.
    function takeKeyboard(reason, last) {
        _cameFrom = parent ? parent.Window.activeFocusItem : null
        ;(last ? closeButton : firstInBar).forceActiveFocus(reason)
    }
    function leave(item, reason) {
        if (item)
            item.forceActiveFocus(reason)
    }
    function goBack(reason) {
        leave(_cameFrom && _cameFrom.visible ? _cameFrom : firstInWindow(), reason)
    }
    // A bar that goes while it has the keyboard hands it back to where it came from, once it is
    // closed (the popup gives it to the window itself then).
    property bool _handBack: false
    onAboutToHide: _handBack = _handBack || hasKeyboard

    NoticeKeys {
        id: keys
        item: bar.parent
        enabled: bar.onScreen
        takesTab: !bar.hasKeyboard
        onF6Pressed: bar.hasKeyboard ? bar.goBack(Qt.OtherFocusReason) : bar.takeKeyboard(Qt.OtherFocusReason, false)
        onTabPastLast: bar.takeKeyboard(Qt.TabFocusReason, false)
        onBacktabPastFirst: bar.takeKeyboard(Qt.BacktabFocusReason, true)
    }

    Timer {
        running: bar.opened && !bar.standing && bar.timeout > 0 && bar.actionLabel === "" && !bar.hasKeyboard
                 && !hover.hovered
        interval: bar.timeout
        onTriggered: bar.dismiss()
    }

    contentItem: RowLayout {
        spacing: 8
        // Announced by a screen reader as it comes up (a popup takes no Accessible of its own): a
        // notification, which Orca reads when it shows (an alert it reads only as a window).
        Accessible.role: Accessible.Notification
        Accessible.name: label.text
        Accessible.description: App.s.noticeKeys
        HoverHandler { id: hover }
        Keys.onEscapePressed: bar.closePressed()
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
            Accessible.name: text
            flat: true
            onClicked: bar.actionTriggered()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onBacktabPressed: bar.leave(bar.lastInWindow(), Qt.BacktabFocusReason)
            // In the bar's own text colour (primary on the bar's ground reads too faintly in the
            // light themes), set off by its weight.
            contentItem: Text {
                text: action.text
                color: Style.colorOnSecondaryContainer
                font.family: Style.body.family
                font.pixelSize: Style.body.pixelSize
                font.weight: Font.Black
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { control: action; anchors.margins: -2 }
        }
        ToolButton {
            id: closeButton
            objectName: "snackBarClose"
            Accessible.name: App.s.close
            Layout.rightMargin: 4
            onClicked: bar.closePressed()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onTabPressed: bar.leave(bar.firstInWindow(), Qt.TabFocusReason)
            Keys.onBacktabPressed: action.visible ? action.forceActiveFocus(Qt.BacktabFocusReason)
                                                  : bar.leave(bar.lastInWindow(), Qt.BacktabFocusReason)
            contentItem: Icon { name: "close"; color: Style.colorOnSecondaryContainer; size: 20 }
            FocusRing { control: closeButton; cornerRadius: width / 2; anchors.margins: -2 }
        }
    }
}
