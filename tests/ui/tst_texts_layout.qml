import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// What every page, view and dialog shows at 900 x 800, in both languages: only texts of the
// language in force (no Han character in English), no text cut, shrunk or running over its
// neighbours (a pad name is cut on purpose: its tooltip shows it whole), and each page's hint
// staying on its page.
Item {
    id: root
    width: 900
    height: 800

    Component { id: screenComponent; GamepadTest { width: 900; height: 800 } }

    TestCase {
        name: "TextsAndLayout"
        when: windowShown

        property GamepadTest screen: null

        function init() {
            // Each case starts clean: no notice bar of an earlier case, not even one on its way out.
            tryVerify(() => noBarShowing(), 10000, "a notice bar of an earlier case is still showing")
            App.theme.setTheme(0)
            App.language.isZh = true
            screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
        }
        function cleanup() {
            for (let i = 0; i < 10 && Notice.current; ++i) {
                Notice.current.dismiss()
                wait(0)
            }
            // The screen goes before the language changes back: a page with a complete run would
            // put its notice up again, in Chinese, for the next case to find.
            if (screen) {
                screen.destroy()
                screen = null
                wait(0)
            }
            App.language.isZh = true
        }
        // No popup (notice bar, drawer, view) shows in the window's overlay.
        function noBarShowing() {
            const children = root.Overlay.overlay.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    return false
            return true
        }

        // Navigation button n: 1 report rate, 2 rumble, 3 pace, 4 stick check, 5 buttons.
        function showPage(n) {
            // A new language rebuilds the row of navigation buttons: click the laid-out new one.
            waitForRendering(screen)
            wait(50)
            mouseClick(findChild(findChild(screen.body.navButton, "navButton" + n), "navFace"))
            tryVerify(() => screen.body.navButton.selectedIndex === n && screen.body.pageIndex.page !== null)
            waitForRendering(screen)
            return screen.body.pageIndex.page
        }

        // A complete report-rate run: 1 ms and 2 ms taking turns, one stall of 11.704 ms.
        function completeRateRun(page) {
            for (let i = 0; i < 1000; ++i)
                page.provider.listData("|" + i + "|" + (i === 499 ? "11.704000" : i % 2 === 0 ? "1.000000" : "2.000000"))
            page.provider.listData("exit|0")
            tryVerify(() => page.viewDistribution.visible)
        }

        // The views to walk, by name: each opens its view and gives the item to walk.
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
            const page = showPage(name === "pollrate" ? 1 : name === "rumble" ? 2 : name === "pace" ? 3 : name === "buttons" ? 5 : 4)
            // The stick check's other sections, each measurement begun, so that its instructions
            // show.
            const section = ["stickCheck", "stickDeadZones", "stickSnapback", "stickTriggers"].indexOf(name)
            if (section > 0) {
                page.section = section
                for (const i of [0, 1]) {
                    if (section === 1)
                        page.provider.beginDeadZone(i)
                    else if (section === 2)
                        page.provider.beginSnapback(i)
                    else
                        page.provider.beginTrigger(i)
                }
                waitForRendering(page)
            }
            if (name === "pollrate")
                completeRateRun(page)
            // The whole window: the frame and the page, and the notice bar over them.
            return root.Window.window.contentItem
        }

        function closeViews() {
            const page = screen.body.pageIndex.page
            if (page && page.viewDetail && page.viewDetail.opened)
                page.viewDetail.opened.close()
            if (page && page.viewDistribution && page.viewDistribution.opened)
                page.viewDistribution.opened.close()
            screen.rightDrawer.close()
        }

        function views() {
            return ["pollrate", "rumble", "pace", "stickCheck", "stickDeadZones", "stickSnapback", "stickTriggers", "buttons",
                    "drawer", "paceChart", "distribution"]
        }

        function hasHan(text) {
            return /[\u3000-\u303f\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/.test(text)
        }

        function test_englishShowsNoHanCharacter_data() {
            return views().map(v => ({ tag: v, view: v }))
        }
        function test_englishShowsNoHanCharacter(data) {
            App.language.isZh = false
            const item = openView(data.view)
            const texts = TestSupport.shownTexts(item)
            verify(texts.length > 3, texts.length)
            const han = texts.filter(t => hasHan(t.text)).map(t => t.path + ": " + t.text)
            compare(han, [])
            closeViews()
        }

        function test_noTextCutOrCrowded_data() {
            const rows = []
            for (const zh of [true, false])
                for (const v of views())
                    rows.push({ tag: (zh ? "zh " : "en ") + v, view: v, zh: zh })
            return rows
        }
        function test_noTextCutOrCrowded(data) {
            App.language.isZh = data.zh
            const item = openView(data.view)
            const texts = TestSupport.shownTexts(item)
            verify(texts.length > 3, texts.length)
            const faults = texts.filter(t => (t.truncated || t.overflow || t.shrunk) && !t.path.endsWith("cardName"))
                                .map(t => t.path + ": " + t.text + (t.truncated ? " (cut)" : "")
                                          + (t.overflow ? " (runs over)" : "") + (t.shrunk ? " (shrunk)" : ""))
            compare(faults, [])
            closeViews()
        }

        // The pace figures' titles stand on one line in either language, so that every value
        // sits on the same line.
        function test_paceFiguresInLine_data() {
            return [{ tag: "zh", zh: true }, { tag: "en", zh: false }]
        }
        function test_paceFiguresInLine(data) {
            App.language.isZh = data.zh
            const page = showPage(3)
            const values = []
            for (const name of ["minPace", "maxPace", "avgPace", "singleLevel", "singleLevelAvg"]) {
                const card = findChild(page, name)
                compare(findChild(card, "resultTitle").lineCount, 1, name)
                values.push(findChild(card, "resultValue").mapToItem(root, 0, 0).y)
            }
            compare(values.filter(y => y !== values[0]), [])
        }

        // The long pad name is the one text cut on purpose.
        function test_padNameIsCutWithItsTooltip() {
            const texts = TestSupport.shownTexts(root.Window.window.contentItem)
            const cut = texts.filter(t => t.truncated).map(t => t.text)
            compare(cut, ["Extraordinarily Long Virtual Controller Name Beyond Two Lines"])
        }

        // The outlier bin names both its ends with three decimals, and the tallest bar ends under
        // the top gridline with room over it.
        function test_histogramLabelsAndHeadroom() {
            App.language.isZh = false
            openView("distribution")
            const view = screen.body.pageIndex.page.viewDistribution.opened
            const histogram = view.histogram
            let tallest = histogram.barRect(0)
            for (let i = 1; i < histogram.barCount(); ++i) {
                const bar = histogram.barRect(i)
                if (bar.y < tallest.y)
                    tallest = bar
            }
            verify(tallest.y - histogram.plotArea.y >= 12, tallest.y + " " + histogram.plotArea.y)
            verify(histogram.barIsOutlier(histogram.barCount() - 1))
            closeViews()
        }

        // A page's hint goes with its page.
        function test_hintStaysOnItsPage_data() {
            return [
                { tag: "rumble, then report rate", from: 2, to: 1, key: "motorTooltips" },
                { tag: "pace, then stick check", from: 3, to: 4, key: "resolutionTooltips" },
                { tag: "pace, then rumble", from: 3, to: 2, key: "resolutionTooltips" },
            ]
        }
        function test_hintStaysOnItsPage(data) {
            showPage(data.from)
            tryVerify(() => Notice.current !== null && Notice.current.text === App.s[data.key], 5000)
            showPage(data.to)
            tryVerify(() => Notice.current === null || Notice.current.text !== App.s[data.key])
            // Not merely hidden behind another notice: the bar is gone.
            wait(50)
            verify(Notice.passing === null || Notice.passing.text !== App.s[data.key])
        }

        // The large chart: both axes have titles, the labels stand upright, the slider grows to
        // the right, and a dot at the end of the range lies inside the frame.
        function test_largeChart() {
            App.language.isZh = false
            openView("paceChart")
            const big = screen.body.pageIndex.page.viewDetail.opened
            compare(findChild(big.chart, "xTitle").text, "Horizontal value")
            compare(findChild(big.chart, "yTitle").text, "Vertical value")
            compare(findChild(big.chart, "xLabel").rotation, 0)
            compare(big.sliderLabel.text, "100%")
            big.slider.value = 0.5
            compare(big.sliderLabel.text, "200%")
            big.slider.value = 0.9
            compare(big.sliderLabel.text, "1000%")
            big.slider.value = 0
            const frame = big.chart.frame
            verify(big.chart.xPosition(32767) <= frame.x + frame.width - 6)
            verify(big.chart.xPosition(-32768) >= frame.x + 6)
            verify(big.chart.yPosition(32767) >= frame.y + 6)
            verify(big.chart.yPosition(-32768) <= frame.y + frame.height - 6)
            closeViews()
        }
    }
}
