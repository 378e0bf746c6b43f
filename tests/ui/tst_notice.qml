import QtQuick
import QtQuick.Controls
import QtTest
import Padbench

// The notice bars: a passing notice goes by itself, a standing one stays until it is closed or
// withdrawn and comes back after a passing one; texts are plain text; and no notice covers the
// Begin/Reset button (the motor buttons on the rumble page) of any page in the 900 x 800 window.
Item {
    id: root
    width: 900
    height: 800

    Component {
        id: ownerComponent
        Item {
            property alias notice: notice
            StandingNotice { id: notice; text: "standing"; actionText: "Act" }
        }
    }
    Component { id: screenComponent; GamepadTest { width: 900; height: 800 } }
    // Three buttons, the window's whole tab chain.
    Component {
        id: buttonsComponent
        Row {
            property alias first: first
            property alias last: last
            Button { id: first; text: "first" }
            Button { text: "middle" }
            Button { id: last; text: "last" }
        }
    }
    TextMetrics { id: plainMetrics }
    TextMetrics { id: otherMetrics }

    TestCase {
        name: "Notice"
        when: windowShown

        function init() {
            App.language.isZh = false
            App.theme.setTheme(0)
        }
        function cleanup() {
            // Whatever a test left up: passing notices first, then the standing ones.
            for (let i = 0; i < 10 && Notice.current; ++i) {
                Notice.current.dismiss()
                wait(0)
            }
            tryVerify(() => Notice.current === null)
        }

        function owner(shown) {
            const item = createTemporaryObject(ownerComponent, root)
            item.notice.shown = shown
            return item
        }
        function labelOf(bar) {
            return findChild(bar.contentItem, "noticeText")
        }

        function test_plainText_data() {
            return [
                { tag: "bold, passing", text: "<b>x</b>", standing: false },
                { tag: "bold, standing", text: "<b>x</b>", standing: true },
                { tag: "image, passing", text: '<img src="http://127.0.0.1:9/x">', standing: false },
                { tag: "image, standing", text: '<img src="http://127.0.0.1:9/x">', standing: true },
            ]
        }
        function test_plainText(data) {
            let bar
            if (data.standing) {
                const item = owner(false)
                item.notice.text = data.text
                item.notice.shown = true
                bar = item.notice.bar
            } else {
                bar = Notice.snackBar(root, data.text)
            }
            tryVerify(() => bar.opened)
            const label = labelOf(bar)
            compare(label.text, data.text)
            compare(label.textFormat, Text.PlainText)
            // Drawn as its characters: as wide as the plain text, not as the markup would be.
            plainMetrics.font = label.font
            plainMetrics.text = data.text
            otherMetrics.font = label.font
            otherMetrics.text = "x"
            waitForRendering(label)
            fuzzyCompare(label.contentWidth, plainMetrics.advanceWidth, 1)
            verify(label.contentWidth > otherMetrics.advanceWidth * 3)
        }

        function focused() {
            return root.Window.activeFocusItem
        }
        // Shortcuts (F6, and Tab at the ends of the chain) work in the window that has the
        // keyboard, as the app's own has it.
        function activate() {
            root.Window.window.requestActivate()
            tryVerify(() => root.Window.window.active)
        }

        // The keyboard reaches a notice's buttons: Tab from the window's last control goes into
        // the bar and on to the first control again, Shift+Tab the other way; F6 jumps into the
        // bar and back to where the focus was; Escape closes it and hands the focus back.
        function test_keyboardReachesTheNotice() {
            activate()
            const buttons = createTemporaryObject(buttonsComponent, root)
            const bar = Notice.saveOutcome(buttons, false, "failed", "", () => {})
            tryVerify(() => bar.opened)
            const action = findChild(bar.contentItem, "noticeAction")
            const close = findChild(bar.contentItem, "snackBarClose")

            buttons.last.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focused(), action)
            verify(findChild(action, "focusRing").visible)
            keyClick(Qt.Key_Tab)
            compare(focused(), close)
            keyClick(Qt.Key_Tab)
            compare(focused(), buttons.first)
            keyClick(Qt.Key_Backtab)
            compare(focused(), close)
            keyClick(Qt.Key_Backtab)
            compare(focused(), action)
            keyClick(Qt.Key_Backtab)
            compare(focused(), buttons.last)

            buttons.first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_F6)
            compare(focused(), action)
            keyClick(Qt.Key_F6)
            compare(focused(), buttons.first)

            // Space presses the action: Retry.
            const actions = signalSpy.createObject(root, { target: bar, signalName: "actionTriggered" })
            keyClick(Qt.Key_F6)
            keyClick(Qt.Key_Space)
            compare(actions.count, 1)

            const again = Notice.saveOutcome(buttons, false, "failed again", "", () => {})
            tryVerify(() => again.opened)
            keyClick(Qt.Key_F6)
            compare(focused(), findChild(again.contentItem, "noticeAction"))
            keyClick(Qt.Key_Escape)
            tryVerify(() => Notice.current !== again)
            compare(focused(), buttons.first)
        }

        // A notice that offers an action waits for the user, however long the way to it; one
        // without passes after its time, but not while the keyboard is in it.
        function test_noticeWithAnActionWaits() {
            activate()
            const withAction = Notice.snackBar(root, "with action", { actionText: "Act" })
            wait(5000)
            compare(Notice.current, withAction)
            verify(withAction.opened)
            withAction.dismiss()

            const buttons = createTemporaryObject(buttonsComponent, root)
            buttons.first.forceActiveFocus(Qt.TabFocusReason)
            const plain = Notice.snackBar(root, "plain")
            tryVerify(() => plain.opened)
            keyClick(Qt.Key_F6)
            compare(focused(), findChild(plain.contentItem, "snackBarClose"))
            wait(5000)
            compare(Notice.current, plain)
            keyClick(Qt.Key_F6)
            compare(focused(), buttons.first)
            tryVerify(() => Notice.current === null, 10000)
        }

        function test_passingNoticeGoesByItself() {
            const bar = Notice.snackBar(root, "passing")
            compare(Notice.current, bar)
            compare(Notice.passing, bar)
            verify(findChild(bar.contentItem, "snackBarClose").visible)
            verify(!findChild(bar.contentItem, "noticeAction").visible)
            tryVerify(() => Notice.current === null, 10000)
            compare(Notice.passing, null)
        }

        function test_standingNoticeStays() {
            const item = owner(true)
            const bar = item.notice.bar
            verify(bar)
            tryVerify(() => bar.opened)
            compare(Notice.current, bar)
            verify(findChild(bar.contentItem, "noticeAction").visible)
            verify(findChild(bar.contentItem, "snackBarClose").visible)

            // Well beyond the time of a passing notice.
            wait(6000)
            compare(Notice.current, bar)
            verify(bar.opened)

            // The action runs and the notice stays.
            const actions = signalSpy.createObject(root, { target: item.notice, signalName: "actionTriggered" })
            mouseClick(findChild(bar.contentItem, "noticeAction"))
            compare(actions.count, 1)
            verify(bar.opened)

            // A passing notice hides it; it comes back when that has gone.
            const passing = Notice.snackBar(root, "passing")
            compare(Notice.current, passing)
            tryVerify(() => !bar.visible)
            mouseClick(findChild(passing.contentItem, "snackBarClose"))
            tryVerify(() => Notice.current === bar && bar.opened)
            compare(item.notice.bar, bar)

            // The text follows its source (a change of language).
            item.notice.text = "standing, in other words"
            compare(labelOf(bar).text, "standing, in other words")

            // Closed by the user: gone until the page asks for it again.
            mouseClick(findChild(bar.contentItem, "snackBarClose"))
            tryVerify(() => Notice.current === null)
            compare(item.notice.bar, null)
            item.notice.show()
            tryVerify(() => Notice.current !== null && Notice.current.opened)
            compare(Notice.current, item.notice.bar)

            // Withdrawn when what it is about ends.
            item.notice.shown = false
            tryVerify(() => Notice.current === null)
            compare(item.notice.bar, null)
            // show() does nothing while it is not to be shown.
            item.notice.show()
            wait(100)
            compare(Notice.current, null)
        }

        function test_standingNoticeGoesWithItsPage() {
            const item = owner(true)
            const bar = item.notice.bar
            tryVerify(() => bar.opened)
            item.destroy()
            tryVerify(() => Notice.current === null)
            // Nothing brings it back: once a passing notice has come and gone (its fade may take
            // longer on a busy machine), no bar is on screen.
            Notice.snackBar(root, "passing").dismiss()
            tryVerify(() => Notice.passing === null, 5000)
            compare(Notice.current, null)
        }

        function test_latestStandingNoticeOnTop() {
            const first = owner(true)
            first.notice.text = "first"
            const second = owner(true)
            second.notice.text = "second"
            tryVerify(() => Notice.current === second.notice.bar && second.notice.bar.opened)
            verify(!first.notice.bar.visible || !first.notice.bar.opened)
            second.notice.shown = false
            tryVerify(() => Notice.current === first.notice.bar && first.notice.bar.opened)
            compare(labelOf(Notice.current).text, "first")
        }

        Component { id: signalSpy; SignalSpy {} }

        // Begin/Reset (the motor buttons on the rumble page) stay clear of every notice of the
        // page, in both languages, in the 900 x 800 window.
        function test_noNoticeCoversTheButtons_data() {
            const rows = []
            for (const zh of [false, true]) {
                const language = zh ? "zh" : "en"
                // The outcomes of a save, the longest of them.
                const saves = [["saveDataToLocalDown", ""], ["saveFailedNoPermission", ""],
                               ["saveFailedFileInUse", ""]]
                rows.push({ tag: "report rate, " + language, zh: zh, nav: 1, buttons: ["beginButton"],
                            notices: [["alreadyGenerateDataToList", "saveDataToLocal"]].concat(saves) })
                rows.push({ tag: "pace, " + language, zh: zh, nav: 3, buttons: ["beginButton"],
                            notices: [["resolutionTooltips", ""], ["alreadyGenerateDataToList", "saveDataToLocal"]]
                                         .concat(saves) })
                rows.push({ tag: "rumble, " + language, zh: zh, nav: 2, buttons: ["motorJoy", "motorTrigger"],
                            notices: [["motorTooltips", ""]] })
            }
            return rows
        }
        function test_noNoticeCoversTheButtons(data) {
            App.language.isZh = data.zh
            const screen = createTemporaryObject(screenComponent, root)
            mouseClick(findChild(findChild(screen.body.navButton, "navButton" + data.nav), "navFace"))
            const page = screen.body.pageIndex.page
            waitForRendering(screen)
            // The page's own notice on opening (pace, rumble) goes first.
            if (data.nav !== 1) {
                tryVerify(() => Notice.current !== null && Notice.current.opened)
                Notice.current.dismiss()
                tryVerify(() => Notice.current === null)
            }
            const buttons = data.buttons.map(name => page[name] || findChild(page, name))
            for (const button of buttons) {
                verify(button && button.visible, "button on the page")
                const corner = button.mapToItem(root, button.width, button.height)
                verify(corner.y <= root.height, "button inside the window")
            }

            for (const [key, action] of data.notices) {
                // The longest form of each text the page shows: a redirected desktop in the
                // outcomes of a save, a numbered file name.
                const folder = "C:\\Users\\Firstname Lastname\\OneDrive - Korvan Holdings\\Desktop"
                const file = folder + "\\Korvan_pollrate_data (12).csv"
                const saved = key === "saveDataToLocalDown"
                const text = saved ? App.s[key] + file
                                   : key === "saveFailedFileInUse" ? App.s[key].arg(file)
                                   : key.startsWith("saveFailed") ? App.s[key].arg(folder) : App.s[key]
                let bar
                if (saved || key.startsWith("saveFailed")) {
                    bar = Notice.saveOutcome(page, saved, text, "", () => {})
                    // The whole text shows, and the action and the close button stay in the window.
                    const label = labelOf(bar)
                    tryVerify(() => bar.opened)
                    verify(!label.truncated, key)
                    for (const name of ["noticeAction", "snackBarClose"]) {
                        const button = findChild(bar.contentItem, name)
                        verify(button.visible, name)
                        verify(button.mapToItem(root, button.width, 0).x <= root.width, name)
                        verify(button.width > 0 && button.mapToItem(root, 0, 0).x >= label.mapToItem(root, label.width, 0).x,
                               name + " beside the text")
                    }
                } else if (action !== "") {
                    const item = owner(false)
                    item.notice.text = text
                    item.notice.actionText = App.s[action]
                    item.notice.shown = true
                    bar = item.notice.bar
                } else {
                    bar = Notice.snackBar(page, text)
                }
                tryVerify(() => bar.opened)
                compare(Notice.current, bar)
                // The bar's own item (a popup is no item itself) lies along the window's bottom edge.
                const face = bar.background
                const bottomOf = item => item.mapToItem(root, 0, item.height).y
                tryVerify(() => Math.abs(bottomOf(face) - root.height) < 0.5, 3000, "settled at " + bottomOf(face))
                const top = face.mapToItem(root, 0, 0).y
                compare(face.width, root.width)
                for (const button of buttons) {
                    const bottom = button.mapToItem(root, 0, button.height).y
                    verify(bottom <= top, key + ": button bottom " + bottom + " below the notice top " + top)
                }
                bar.dismiss()
                tryVerify(() => Notice.current === null)
            }
        }
    }
}
