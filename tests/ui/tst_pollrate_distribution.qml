import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The distribution view and the data export of the report-rate page, fed with a known run:
// 1 ms and 2 ms taking turns, with one stall of 100 ms at sample 500.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PagePollRate { width: 900; height: 540 } }

    TestCase {
        name: "PollRateDistribution"
        when: windowShown

        property PagePollRate page: null

        function init() {
            App.language.isZh = false
            page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
        }
        function cleanup() {
            if (page.viewDistribution.opened)
                page.viewDistribution.opened.close()
            if (Notice.current)
                Notice.current.dismiss()
            page.destroy()
            page = null
            App.language.isZh = false
        }

        // As the sampler prints them: 1, 2 and 100 ms times its scale of 0.975.
        function line(i) {
            return "|" + i + "|" + (i === 499 ? "97.500000" : i % 2 === 0 ? "0.975000" : "1.950000")
        }
        // The sampler says it is done after its last line.
        function feed(from, to) {
            for (let i = from; i < to; ++i)
                page.provider.listData(line(i))
            if (to === 1000)
                page.provider.listData("exit|0")
        }
        function openView() {
            mouseClick(page.viewDistribution)
            const view = page.viewDistribution.opened
            verify(view)
            tryCompare(view, "opened", true)
            waitForRendering(view.contentItem)
            return view
        }
        function figure(view, name) {
            return findChild(view.figures, name).value
        }
        // An item's rectangle in the view's coordinates.
        function box(view, item) {
            const p = item.mapToItem(view.contentItem, 0, 0)
            return Qt.rect(p.x, p.y, item.width, item.height)
        }
        // Whether the pixel at (x, y) of `item` has `color`, read from the whole window: the view
        // lies in the window's overlay.
        function pixelIs(image, item, x, y, color) {
            const p = item.mapToItem(root, x, y)
            return Qt.colorEqual(image.pixel(Math.floor(p.x), Math.floor(p.y)), color)
        }

        // The sampler's floor and its warning are worded in the language on screen, also after a switch.
        function test_floorFollowsTheLanguage() {
            page.provider.listData("floor|0.200|900.000|150000.000|1000000000")
            feed(0, 1000)
            const view = openView()
            const floorText = findChild(view.figures, "floorText")
            const floorWarning = findChild(view.figures, "floorWarning")
            compare(floorText.text, "Measuring floor: loop p99 900.000\u00a0µs, counter 1000\u00a0MHz")
            verify(floorWarning.text !== "")
            const english = floorWarning.text
            App.language.isZh = true
            compare(floorText.text, "测量底限：循环 p99 900.000\u00a0µs，计数器 1000\u00a0MHz")
            verify(floorWarning.text !== english && floorWarning.text !== "")
        }

        // The button comes with the last sample and opens the view of the run's data.
        function test_viewOfTheRun() {
            feed(0, 999)
            verify(!page.viewDistribution.visible)
            compare(page.provider.distribution.ready, false)
            feed(999, 1000)
            verify(page.viewDistribution.visible)
            compare(page.viewDistribution.text, "View distribution")

            const view = openView()
            compare([view.width, view.height], [root.width, root.height])

            // The figures: median between the modes, the stall only in sd, jitter and the outliers.
            const expected = {
                standardRate: "500 Hz",
                medianRate: "666.667 Hz",
                rateDistance: "+33.33 %",
                median: "1.500 ms",
                p1: "1.000 ms",
                p99: "2.000 ms",
                standardDeviation: "3.153 ms",
                jitter: "1.196 ms",
                stability: "0.0 %",
                outliers: "1/1000",
                // 1.5 × the 1.5 ms median: only the stall; half of it: none.
                longIntervals: "1/1000",
                bunchedIntervals: "0/1000",
            }
            compare(findChild(view.figures, "standardRate").text, expected.standardRate)
            for (const name in expected) {
                if (name !== "standardRate")
                    compare(figure(view, name), expected[name], name)
            }
            verify(Qt.colorEqual(findChild(findChild(view.figures, "outliers"), "value").color, Style.error))
            verify(Qt.colorEqual(findChild(findChild(view.figures, "longIntervals"), "value").color, Style.error))
            verify(Qt.colorEqual(findChild(findChild(view.figures, "bunchedIntervals"), "value").color,
                                 Style.colorOnSurface))
            // Each count read with its rule, and the rule's meaning under them.
            compare(findChild(view.figures, "longIntervals").Accessible.name, App.s.longIntervals + ": 1/1000")
            compare(findChild(view.figures, "robustCountsRule").Accessible.name, App.s.robustCountsRule)
            verify(Qt.colorEqual(findChild(findChild(view.figures, "median"), "value").color, Style.colorOnSurface))

            // Histogram: five bins of 0.2 ms over 1..2, then the stall's own bin in the error colour.
            const h = view.histogram
            compare(h.barCount(), 6)
            for (let i = 0; i < 5; ++i)
                verify(!h.barIsOutlier(i), "bin " + i)
            verify(h.barIsOutlier(5))
            const image = grabImage(root)
            const tall = h.barRect(0)
            const stall = h.barRect(5)
            verify(tall.height > 50)
            verify(stall.height >= 3 && stall.height < 10)
            verify(stall.left > h.barRect(4).right + 10, "a break before the outlier bin")
            verify(pixelIs(image, h, tall.x + tall.width / 2, tall.y + tall.height / 2, Style.primary))
            verify(pixelIs(image, h, stall.x + stall.width / 2, stall.bottom - 1.5, Style.error))
            compare(h.barRect(2).height, 0)

            // Scatter: 1 ms below 2 ms; the stall is a mark at the top edge.
            const s = view.scatter
            verify(s.dotPosition(0).y > s.dotPosition(1).y)
            verify(!s.dotOffScale(0) && !s.dotOffScale(1))
            verify(s.dotOffScale(499))
            compare(s.dotPosition(499).y, s.plotArea.top)
            verify(pixelIs(image, s, s.dotPosition(499).x, s.plotArea.top + 7, Style.error))

            // Closing goes back to the page; the next opening shows the same run.
            mouseClick(view.backButton)
            tryCompare(page.viewDistribution, "opened", null)
            const again = openView()
            compare(again.histogram.barCount(), 6)
        }

        // Within 900 x 800, in both languages: the charts, the card and the button do not overlap,
        // and no label of the card is cut.
        function test_layout_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        function test_layout(data) {
            feed(0, 1000)
            App.language.isZh = data.zh
            const view = openView()
            compare(view.backButton.text, data.zh ? "返回" : "Back")
            compare(page.viewDistribution.text, data.zh ? "查看分布" : "View distribution")
            const h = box(view, view.histogram)
            const s = box(view, view.scatter)
            const card = box(view, view.figures)
            const back = box(view, view.backButton)
            verify(h.height > 200 && s.height > 200, h.height + " " + s.height)
            verify(h.y + h.height <= s.y)
            verify(s.y + s.height <= back.y)
            verify(card.y + card.height <= back.y, card.y + card.height + " " + back.y)
            verify(h.x + h.width <= card.x && s.x + s.width <= card.x)
            verify(card.x + card.width <= view.width)
            verify(back.y + back.height <= view.height)
            for (const name of ["medianRate", "rateDistance", "median", "p1", "p99", "standardDeviation",
                                "jitter", "stability", "outliers", "longIntervals", "bunchedIntervals"]) {
                const row = findChild(view.figures, name)
                const label = row.children[0]
                verify(!label.truncated, name + ": " + label.text)
                verify(label.text.length > 0)
                // Label and value side by side, neither running over the other.
                verify(label.x + label.contentWidth <= row.children[1].x, name)
            }
            const rule = findChild(view.figures, "robustCountsRule")
            compare(rule.text, data.zh ? "过长：报告丢失或在途中被延误。过短：多个报告同时到达。"
                                       : "Long: reports lost or held up on the way. Bunched: reports that arrived together.")
            verify(!rule.truncated)
        }

        // Over the whole window, with the drawer behind the title bar's menu button, and over the
        // page's notices.
        function test_drawer() {
            feed(0, 1000)
            const view = openView()
            mouseClick(findChild(view.contentItem, "menuButton"))
            tryCompare(view.drawer, "opened", true)
            view.drawer.close()
            tryCompare(view.drawer, "visible", false)

            // A language change there brings the page's completion notice again, in the new
            // language and under the view.
            App.language.isZh = true
            tryVerify(() => Notice.current && Notice.current.opened
                      && Notice.current.text === "已生成数据到列表，请重置以再次测试。")
            verify(Notice.current.z < view.z)
        }

        // A save says what became of it: the file and a button to its folder, or the reason and
        // Retry; the run stays on the page whatever happens.
        function test_saveOutcomes() {
            const desktop = TestSupport.freshDesktop()
            TestSupport.catchOpenedFiles()
            feed(0, 1000)
            tryVerify(() => Notice.current && Notice.current.text === App.s.alreadyGenerateDataToList)
            mouseClick(findChild(Notice.current.contentItem, "noticeAction"))
            const path = desktop + "/Korvan_pollrate_data.csv"
            tryVerify(() => Notice.current && Notice.current.objectName === "savedNotice")
            compare(Notice.current.text, "Saved on the desktop: " + path)
            const open = findChild(Notice.current.contentItem, "noticeAction")
            compare(open.text, "Open folder")
            mouseClick(open)
            const opened = TestSupport.openedFiles()
            compare(opened.length, 1)
            compare(String(opened[0]), "file://" + desktop)
            tryVerify(() => Notice.current && Notice.current.text === App.s.alreadyGenerateDataToList)

            // The desktop is gone: the reason, and Retry, until the user acts.
            verify(TestSupport.removeFolder(desktop))
            mouseClick(findChild(Notice.current.contentItem, "noticeAction"))
            tryVerify(() => Notice.current && Notice.current.objectName === "saveFailedNotice")
            const failure = Notice.current
            compare(failure.text, "Could not save the data: the folder " + desktop + " does not exist.")
            wait(4500)
            compare(Notice.current, failure)
            verify(failure.opened)
            compare(page.provider.receivedCount, 1000)
            verify(page.provider.distribution.ready)

            // Back again, Retry saves the same run.
            verify(TestSupport.makeFolder(desktop))
            const retry = findChild(failure.contentItem, "noticeAction")
            compare(retry.text, "Retry")
            mouseClick(retry)
            tryVerify(() => Notice.current && Notice.current.objectName === "savedNotice")
            compare(Notice.current.text, "Saved on the desktop: " + path)
            compare(TestSupport.readText(path).split("\n").length, 1000 + 2)

            // A failure notice goes with its page.
            verify(TestSupport.removeFolder(desktop))
            page.provider.distribution.saveDataToLocal()
            tryVerify(() => Notice.current && Notice.current.objectName === "saveFailedNotice")
            const orphan = Notice.current
            const old = page
            page = createTemporaryObject(pageComponent, root)
            old.destroy()
            tryVerify(() => Notice.current !== orphan)
        }

        // The completion notice saves the run to the desktop and then names the file.
        function test_saveData() {
            const desktop = TestSupport.freshDesktop()
            feed(0, 1000)
            tryVerify(() => Notice.current && Notice.current.text === App.s.alreadyGenerateDataToList)
            const notice = Notice.current
            const action = findChild(notice.contentItem, "noticeAction")
            compare(action.text, "Save data")
            mouseClick(action)
            const path = desktop + "/Korvan_pollrate_data.csv"
            tryVerify(() => Notice.current && Notice.current.text === "Saved on the desktop: " + path)

            const lines = TestSupport.readText(path).split("\n")
            compare(lines.length, 1000 + 2)
            compare(lines[0], "index,interval_ms,outlier")
            compare(lines[1], "1,1.000000,0")
            compare(lines[2], "2,2.000000,0")
            compare(lines[500], "500,100.000000,1")
            compare(lines[1000], "1000,2.000000,0")
            compare(lines[1001], "")

            // In Chinese the action and the confirmation read so.
            App.language.isZh = true
            tryVerify(() => Notice.current && Notice.current.text === "已生成数据到列表，请重置以再次测试。")
            compare(findChild(Notice.current.contentItem, "noticeAction").text, "保存数据")
            mouseClick(findChild(Notice.current.contentItem, "noticeAction"))
            // The first file stays; the second goes beside it.
            const second = desktop + "/Korvan_pollrate_data (2).csv"
            tryVerify(() => Notice.current && Notice.current.text === "已将数据保存到桌面：" + second)
            compare(TestSupport.readText(second), TestSupport.readText(path))

            // Reset (the lines came without Begin, so the button is set to Reset first).
            page.provider.btnReset = true
            mouseClick(page.beginButton)
            compare(page.provider.receivedCount, 0)
            verify(!page.viewDistribution.visible)
            compare(page.provider.distribution.ready, false)
        }
    }
}
