pragma Singleton
import QtQuick

// The notice bars at the bottom of the window; one is on screen at a time.
//
// snackBar(context, text): a passing notice for four seconds (or until closed; one with an action
// until closed), in place of the passing notice shown; saveOutcome(...): the passing notice that says what became of a save.
// A passing notice belongs to `context` (a page or a control on it) and goes with it: a page's
// hint never stays up over the next page. Standing notices (StandingNotice) stay until closed or
// withdrawn by their page; the latest of them is on screen whenever no passing notice is.
QtObject {
    // The bar on screen (or on its way out), or null.
    property QtObject current: null
    // The passing notice while it is up, or null.
    property QtObject passing: null

    // The StandingNotice objects whose bars exist, the latest last.
    property var _standing: []
    readonly property Component _barComponent: Qt.createComponent(Qt.resolvedUrl("SnackBar.qml"))

    // `options` may give the bar an action (actionText) and its display time in milliseconds
    // (timeout; 0 keeps it until it is closed or another notice takes its place).
    function snackBar(context, text, options) {
        if (passing)
            passing.dismiss()
        const top = _topStanding()
        if (top)
            top.bar.close() // hidden, not gone: it comes back when the passing notice has gone
        const bar = _barComponent.createObject(_rootOf(context), Object.assign({ text: text, owner: context }, options || {}))
        passing = bar
        bar.closePressed.connect(bar.dismiss)
        bar.closed.connect(() => {
            if (passing !== bar)
                return
            passing = null
            _update()
        })
        current = bar
        bar.open()
        return bar
    }

    // What became of a save, as the exports report it (saveFinished): on success `text` names the
    // file and the bar offers to open its folder (`folder`, a file URL) in the platform's file
    // manager; on a failure `text` gives the reason and the bar offers Retry, which calls `retry`.
    // Either stays until the user closes it, uses its action, or leaves the page.
    function saveOutcome(context, saved, text, folder, retry) {
        const bar = snackBar(context, text, {
            objectName: saved ? "savedNotice" : "saveFailedNotice",
            actionKey: saved ? "openFolder" : "retry"
        })
        // The bar goes with the page whose data it offers to save again.
        _watchComponent.createObject(context, { bar: bar })
        bar.actionTriggered.connect(() => {
            bar.dismiss()
            if (saved)
                Qt.openUrlExternally(folder)
            else
                retry()
        })
        return bar
    }
    // Lives as long as the page; the bar reference turns null once the bar is gone.
    readonly property Component _watchComponent: Component {
        QtObject {
            property QtObject bar: null
            Component.onDestruction: if (bar && !bar._gone) bar.dismiss()
        }
    }

    // The root of the item tree: the window's content item.
    function _rootOf(item) {
        let root = item
        while (root.parent)
            root = root.parent
        return root
    }

    function _topStanding() {
        return _standing.length > 0 ? _standing[_standing.length - 1] : null
    }

    // Shows whatever should be on screen now: the passing notice, else the latest standing one.
    function _update() {
        const top = _topStanding()
        for (const notice of _standing) {
            if (notice !== top || passing)
                notice.bar.close()
        }
        if (passing) {
            current = passing
        } else if (top) {
            top.bar.open()
            current = top.bar
        } else {
            current = null
        }
    }

    function _raiseStanding(notice) {
        // A passing notice makes way: the standing one is asked for now.
        if (passing)
            passing.dismiss()
        passing = null
        _standing = _standing.filter(n => n !== notice)
        if (!notice.bar) {
            const bar = _barComponent.createObject(_rootOf(notice), {
                standing: true,
                text: Qt.binding(() => notice.text),
                actionText: Qt.binding(() => notice.actionText)
            })
            bar.actionTriggered.connect(notice.actionTriggered)
            // Closed by the user, or dismissed by anyone: gone until the page asks for it again.
            bar.closePressed.connect(() => _withdrawStanding(notice))
            bar.closed.connect(() => {
                if (bar._gone && notice.bar === bar)
                    _withdrawStanding(notice)
            })
            notice.bar = bar
        }
        _standing = _standing.concat([notice])
        _update()
    }

    function _withdrawStanding(notice) {
        const bar = notice.bar
        if (!bar)
            return
        notice.bar = null
        _standing = _standing.filter(n => n !== notice)
        bar.dismiss()
        _update()
    }
}
