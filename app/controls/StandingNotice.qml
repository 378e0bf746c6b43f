import QtQuick
import Padbench

// A notice that stays: declared inside the page it belongs to, it is on screen while `shown` is
// true, until the user closes it. It goes when `shown` turns false (Reset, another axis or sample
// count: whatever ends the state it is about) and when its page goes. A passing notice
// (Notice.snackBar) hides it for its four seconds, after which it comes back.
//
//     StandingNotice {
//         shown: provider.complete
//         text: App.s.alreadyGenerateDataToList
//         actionText: App.s.saveDataToLocal
//         onActionTriggered: provider.saveDataToLocal()
//     }
//
// The action does not close the notice: the user may save again, or close it.
Item {
    id: notice
    visible: false

    property string text
    // No action button when empty.
    property string actionText
    property bool shown: false
    // The bar while it exists (on screen or hidden behind a passing notice), else null.
    property QtObject bar: null
    signal actionTriggered()

    // Puts the notice up again, also after the user closed it (for example when the page redraws
    // in another language). Nothing while `shown` is false.
    function show() {
        if (shown)
            Notice._raiseStanding(notice)
    }
    function hide() {
        Notice._withdrawStanding(notice)
    }

    onShownChanged: shown ? show() : hide()
    Component.onCompleted: show()
    Component.onDestruction: hide()
}
