import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// Every page and view of the test screen, as a screen reader, a keyboard and a short window meet
// them, in both languages: every text in view is named in the accessibility tree, every text
// stands out from what is drawn under it in all five themes, one font family draws them all, every
// control the keyboard reaches shows it has the focus, and at 900 x 640 every control Tab reaches
// comes into view and no text is cut (but a pad name too long for its card or its history row,
// which its tooltip shows whole).
Item {
    id: root
    width: 900
    height: 800

    Component { id: screenComponent; GamepadTest { width: root.width; height: root.height } }
    Component { id: historyComponent; HistoryView {} }

    TestCase {
        name: "EveryScreen"
        when: windowShown

        property GamepadTest screen: null
        property HistoryView history: null

        function init() {
            setHeight(800)
            App.theme.setTheme(0)
            App.language.isZh = true
            screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
        }
        function cleanup() {
            if (history)
                history.close()
            history = null
            // The language first: a complete run's notice comes again when it changes.
            App.theme.setTheme(0)
            App.language.isZh = true
            for (let i = 0; i < 10 && Notice.current; ++i) {
                Notice.current.dismiss()
                wait(0)
            }
            tryVerify(() => Notice.current === null)
            setHeight(800)
        }

        // A last frame once the last screen is gone: the scene graph lets go of the textures of the
        // drawer's and the history's combo boxes at its next frame (without one, the leak checker
        // reports them when the window closes).
        function cleanupTestCase() {
            root.opacity = 0.99
            waitForRendering(root)
            root.opacity = 1
            waitForRendering(root)
        }

        function setHeight(h) {
            root.height = h
            root.Window.window.height = h
            tryCompare(root.Window.window, "height", h)
        }
        function windowRoot() {
            return root.Window.window.contentItem
        }

        // Navigation button n: 1 report rate, 2 rumble, 3 pace, 4 stick check, 5 buttons.
        function showPage(n) {
            waitForRendering(screen)
            wait(50)
            mouseClick(findChild(findChild(screen.body.navButton, "navButton" + n), "navFace"))
            tryVerify(() => screen.body.navButton.selectedIndex === n && screen.body.pageIndex.page !== null)
            waitForRendering(screen)
            return screen.body.pageIndex.page
        }
        // A complete report-rate run: 1 ms and 2 ms taking turns, one stall.
        function completeRateRun(page) {
            for (let i = 0; i < 1000; ++i)
                page.provider.listData("|" + i + "|" + (i === 499 ? "11.704000" : i % 2 === 0 ? "1.000000" : "2.000000"))
            page.provider.listData("exit|0")
            tryVerify(() => page.viewDistribution.visible)
        }

        function views() {
            return ["pollrate", "rumble", "pace", "stickCheck", "buttons", "latency", "drawer", "paceChart", "distribution",
                    "history", "latencyRun"]
        }
        // Opens the view `name` and gives the item that holds it.
        function openView(name) {
            if (name === "drawer") {
                screen.rightDrawer.open()
                tryCompare(screen.rightDrawer, "opened", true)
                return screen.rightDrawer.contentItem
            }
            if (name === "paceChart") {
                const page = showPage(3)
                mouseClick(page.viewDetail)
                const big = page.viewDetail.opened
                tryCompare(big, "opened", true)
                waitForRendering(big.contentItem)
                return big.contentItem
            }
            if (name === "distribution") {
                const page = showPage(1)
                completeRateRun(page)
                mouseClick(page.viewDistribution)
                const view = page.viewDistribution.opened
                tryCompare(view, "opened", true)
                waitForRendering(view.contentItem)
                return view.contentItem
            }
            if (name === "latency") {
                showPage(5)
                screen.body.pageIndex.latencyHolder.shown = true
                tryVerify(() => screen.body.pageIndex.page && screen.body.pageIndex.page.portBox !== undefined)
                waitForRendering(screen)
                wait(100)
                return screen.body.pageIndex.page
            }
            if (name === "latencyRun") {
                // A stored run of 60 presses, opened from the history: the figures, histogram and
                // scatter that the latency mode shows at the end of a run.
                const samples = []
                for (let i = 1; i <= 60; ++i)
                    samples.push([i, "timed", 3.2 + (i % 10) / 10, "timed", 3.25 + (i % 7) / 7, 0.12, ((i * 37) % 100) / 100])
                verify(TestSupport.storeRun("latency", "cable", "Pad A", { pressMedianMs: 3.65, releaseMedianMs: 3.7, boundMs: 0.12 },
                                            samples, { button: 0, buttonLabel: "A", gridNs: 1000000 }))
                history = createTemporaryObject(historyComponent, root.Window.window.contentItem)
                history.parent = history.Overlay.overlay
                history.open()
                tryCompare(history, "opened", true)
                // That run alone ticked (ticks stay with the history between cases: cleared in closeViews).
                let ticked = false
                for (let row = 0; row < App.history.count; ++row) {
                    const latency = !ticked && App.history.get(row, "kind") === "latency"
                    App.history.setChecked(row, latency)
                    ticked = ticked || latency
                }
                tryVerify(() => history.openButton.enabled)
                mouseClick(history.openButton)
                tryVerify(() => history.openedRun !== null)
                tryCompare(history.openedRun, "opened", true)
                waitForRendering(history.openedRun.contentItem)
                return history.openedRun.contentItem
            }
            if (name === "history") {
                verify(TestSupport.storeRun("pollrate", "stick", "Pad A", { rate: 998.1, median: 1.0 }, [1.0, 1.0, 1.0]))
                history = createTemporaryObject(historyComponent, root.Window.window.contentItem)
                history.parent = history.Overlay.overlay
                history.open()
                tryCompare(history, "opened", true)
                waitForRendering(history.contentItem)
                return history.contentItem
            }
            const page = showPage({ pollrate: 1, rumble: 2, pace: 3, stickCheck: 4, buttons: 5 }[name])
            if (name === "pollrate")
                completeRateRun(page)
            wait(100)
            return page
        }
        function closeViews() {
            const page = screen.body.pageIndex.page
            if (page && page.viewDetail && page.viewDetail.opened)
                page.viewDetail.opened.close()
            if (page && page.viewDistribution && page.viewDistribution.opened)
                page.viewDistribution.opened.close()
            if (history && history.openedRun)
                history.openedRun.close()
            for (let row = 0; row < App.history.count; ++row)
                App.history.setChecked(row, false)
            if (history)
                history.close()
            screen.rightDrawer.close()
            tryCompare(screen.rightDrawer, "position", 0)
        }
        function languages() {
            const out = []
            for (const zh of [true, false])
                for (const v of views())
                    out.push({ tag: (zh ? "zh " : "en ") + v, view: v, zh: zh })
            return out
        }

        // The item that has the keyboard's focus.
        function focused() {
            return root.Window.activeFocusItem
        }
        // The controls Tab reaches, in order, starting from where the focus is: once round.
        // `each`, when given, looks at every control while it has the focus.
        function tabCycle(each) {
            const seen = []
            for (let i = 0; i < 120; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused()
                if (!item || seen.indexOf(item) >= 0)
                    break
                seen.push(item)
                if (each)
                    each(item)
            }
            return seen
        }
        function describe(item) {
            return String(item).split("(")[0] + " '" + (item.Accessible.name || item.objectName) + "'"
        }
        // A focus ring of `item` (its own, in its background or content) that shows.
        function showsRing(item) {
            const stack = [item]
            while (stack.length > 0) {
                const next = stack.pop()
                if (next.objectName === "focusRing")
                    return next.visible
                for (let i = 0; i < next.children.length; ++i)
                    stack.push(next.children[i])
            }
            return false
        }
        function isTextInput(item) {
            return item.cursorPosition !== undefined
        }

        function test_everyTextIsNamed_data() {
            return languages()
        }
        function test_everyTextIsNamed(data) {
            App.language.isZh = data.zh
            openView(data.view)
            wait(50)
            compare(ScreenCheck.unnamedTexts(windowRoot()), [])
            closeViews()
        }

        // Every view in the light and the dark blue theme; in the other three the views that
        // between them draw every pair of colours (tst_contrast has the pairs of all five).
        function test_contrastInEveryTheme_data() {
            const rows = []
            const themes = ["light", "dark", "purple", "pink", "green"]
            for (let t = 0; t < 5; ++t)
                for (const v of t < 2 ? views() : ["pollrate", "pace", "buttons", "history"])
                    rows.push({ tag: themes[t] + " " + v, view: v, theme: t })
            return rows
        }
        function test_contrastInEveryTheme(data) {
            App.theme.setTheme(data.theme)
            // The colours blend over 200 ms, and a notice fades in: on a busy machine the frames
            // that end them come late, so the texts are measured again until they have settled (a
            // pair that stays too close still fails).
            wait(400)
            openView(data.view)
            waitForRendering(root)
            let low = ScreenCheck.lowContrastTexts(windowRoot())
            for (let i = 0; i < 30 && low.length > 0; ++i) {
                wait(100)
                low = ScreenCheck.lowContrastTexts(windowRoot())
            }
            compare(low, [])
            closeViews()
        }

        // One family for every text, Latin or Chinese, whichever language the screen is in.
        function test_oneFontFamily() {
            const families = {}
            for (const zh of [true, false]) {
                App.language.isZh = zh
                for (const v of ["pollrate", "pace", "drawer", "distribution"]) {
                    openView(v)
                    for (const f of ScreenCheck.fontFamilies(windowRoot()))
                        families[f] = true
                    closeViews()
                }
            }
            compare(Object.keys(families), [Style.body.family])
        }

        // Every control Tab reaches shows that it has the focus; a text field shows its caret.
        function test_focusShows_data() {
            return views().map(v => ({ tag: v, view: v }))
        }
        function test_focusShows(data) {
            App.language.isZh = false
            openView(data.view)
            const unmarked = []
            const cycle = tabCycle(item => {
                if (!isTextInput(item) && !showsRing(item))
                    unmarked.push(describe(item))
            })
            verify(cycle.length > 1, cycle.length)
            compare(unmarked, [])
            closeViews()
        }

        // At 900 x 640: every control Tab reaches comes into view (clear of the notice bar), and no
        // text is cut or runs over its neighbours.
        function test_smallWindow_data() {
            return languages()
        }
        function test_smallWindow(data) {
            setHeight(640)
            App.language.isZh = data.zh
            openView(data.view)
            const notice = () => Notice.current && Notice.current.visible ? Notice.current.height : 0
            const outOfView = []
            tabCycle(item => {
                // The page scrolls the item into view as it takes the focus.
                wait(20)
                const box = item.mapToItem(windowRoot(), 0, 0, item.width, item.height)
                // The notice bar lies over the page, under the views that cover the window.
                const foot = 640 - (isInNotice(item) || isInPopup(item) ? 0 : notice())
                if (box.y < 0 || box.y + box.height > foot + 0.5)
                    outOfView.push(describe(item) + " at " + Math.round(box.y) + ".." + Math.round(box.y + box.height))
            })
            compare(outOfView, [])
            const faults = TestSupport.shownTexts(windowRoot())
                                      .filter(t => (t.truncated || t.overflow || t.shrunk) && !t.path.endsWith("cardName")
                                              && !t.path.endsWith("historyPadName"))
                                      .map(t => t.path + ": " + t.text)
            compare(faults, [])
            closeViews()
        }
        function isInPopup(item) {
            for (let up = item; up; up = up.parent)
                if (String(up).startsWith("QQuickPopupItem"))
                    return true
            return false
        }
        function isInNotice(item) {
            for (let up = item; up; up = up.parent)
                if (Notice.current && up === Notice.current.contentItem)
                    return true
            return false
        }
    }
}
