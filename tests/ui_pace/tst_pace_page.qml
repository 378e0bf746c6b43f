import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchPaceTest

// The pace page with real sampler runs: the table and the small chart follow the lines, an axis
// button stops a run, a complete run offers Save Data and writes the file, and the large chart
// shows the entries as they stood when it opened.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PageResolutionTest { width: 900; height: 560 } }

    TestCase {
        name: "PacePage"
        when: windowShown

        property PageResolutionTest page: null
        readonly property var provider: page ? page.provider : null

        function init() {
            App.language.isZh = false
            App.theme.setTheme(0)
            PaceSupport.noPadForChildren()
            page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
        }
        function cleanup() {
            if (page && page.viewDetail.opened)
                page.viewDetail.opened.close()
            if (Notice.current)
                Notice.current.dismiss()
            PaceSupport.noPadForChildren()
        }

        function cell(row, name) {
            const item = page.list.view.itemAtIndex(row)
            verify(item, "row " + row + " is on screen")
            return findChild(item, name)
        }
        function smallDots() {
            return page.chart.chart.series
        }
        function noticeText() {
            return Notice.current ? Notice.current.text : ""
        }
        function childTexts(item, name) {
            const texts = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                const label = child.objectName === name ? child : findChild(child, name)
                if (label)
                    texts.push(label.text)
            }
            return texts
        }
        // Dot i - 1 of the small chart is the stick of row i (the left stick: x is the value of
        // axis 0). Compares every row on screen that has its dot; returns how many it compared.
        function compareDotsWithRows(fast) {
            const dots = smallDots()
            let compared = 0
            for (let i = 1; i <= dots.count; ++i) {
                const item = page.list.view.itemAtIndex(i)
                if (!item)
                    continue
                compare(dots.at(i - 1).x, Number(findChild(item, "valueCell").text), "row " + i)
                compare(Qt.colorEqual(findChild(item, "speedCell").color, Style.error), fast, "row " + i)
                ++compared
            }
            return compared
        }
        function begin() {
            mouseClick(page.beginButton)
            compare(page.beginButton.label, "Stop")
        }

        function test_opening() {
            // The tip goes up after the first frame, once.
            tryVerify(() => noticeText() === App.s.resolutionTooltips, 5000, noticeText())
            const tip = Notice.current
            wait(100)
            compare(Notice.current, tip)

            // "1000" chosen, while the holder's first table has 1001 entries.
            compare(page.samplesGroup.selected, 1000)
            verify(Qt.colorEqual(findChild(page.samplesGroup, "samples1000").look.background, Style.secondary))
            compare(provider.sampleCount, 1001)
            compare(page.list.view.count, 1001)
            compare(page.axisGroup.selected, 0)
            compare(page.beginButton.label, "Begin")
            compare(cell(0, "firstValueCell").text, "----  First")
            compare([cell(1, "indexCell").text, cell(1, "valueCell").text, cell(1, "paceCell").text,
                     cell(1, "speedCell").text], ["1", "----", "----", "----"])
            compare(smallDots().count, 0)

            // No pad in this process: the page says so over its chart.
            compare(page.padLabel.text, "No controller connected")

            App.language.isZh = true
            compare(cell(0, "firstValueCell").text, "----  初值")
            compare(page.padLabel.text, "暂未接入手柄")
            compare(page.beginButton.label, "开始")

            mouseClick(findChild(page.samplesGroup, "samples500"))
            compare(page.samplesGroup.selected, 500)
            compare(provider.sampleCount, 500)
            compare(page.list.view.count, 500)
        }

        // A slow run of the left stick, stopped by an axis button.
        function test_axisButtonDuringRun() {
            PaceSupport.padForChildren(50, 7)
            begin()
            tryVerify(() => provider.receivedCount >= 6, 20000)

            // Entry 0 never shows; one dot per later line, at the stick's position.
            tryVerify(() => smallDots().count === provider.receivedCount - 1)
            verify(compareDotsWithRows(false) >= 3)
            // The newest row at the bottom of the view, which stays at its top for 10 rows.
            tryVerify(() => page.list.view.contentY === Math.max(0, 30 * provider.receivedCount - 300))

            mouseClick(findChild(page.axisGroup, "axis1"))
            compare(page.axisGroup.selected, 1)
            compare(provider.testAxis, 1)
            compare(provider.receivedCount, 0)
            compare(provider.btnReset, false)
            compare(page.beginButton.label, "Begin")
            compare(page.list.view.count, 1001)
            compare(page.list.view.contentY, 0)
            compare(cell(0, "firstValueCell").text, "----  First")
            compare(cell(1, "valueCell").text, "----")
            tryCompare(smallDots(), "count", 0)
            // The child was killed: nothing more arrives.
            wait(500)
            compare(provider.receivedCount, 0)
            compare(smallDots().count, 0)
        }

        // A fast run of 500 lines to the end, then Save Data and Reset.
        function test_completeRunSavesData() {
            const desktop = PaceSupport.freshDesktop()
            PaceSupport.padForChildren(500, 70)
            mouseClick(findChild(page.samplesGroup, "samples500"))
            begin()
            tryVerify(() => provider.complete, 30000)

            tryVerify(() => noticeText() === App.s.alreadyGenerateDataToList, 5000, noticeText())
            const notice = Notice.current
            verify(findChild(notice.contentItem, "snackBarClose").visible)
            const action = findChild(notice.contentItem, "noticeAction")
            compare(action.text, "Save data")

            tryCompare(page.list.view, "contentY", 30 * 500 - 300)
            tryCompare(smallDots(), "count", 499)
            // Some 35 units a millisecond: above 10, in the error colour.
            verify(compareDotsWithRows(true) >= 9)
            compare(page.beginButton.label, "Reset")

            // The notice stays: ten seconds after the run ended it still saves the run.
            wait(10000)
            compare(Notice.current, notice)
            verify(notice.opened)
            mouseClick(action)
            const path = desktop + "/Korvan_pace_data.txt"
            tryVerify(() => noticeText() === "Saved on the desktop: " + path, 5000, noticeText())

            const lines = PaceSupport.readText(path).split("\n")
            compare(lines.length, 500 + 4 + 1)
            compare(lines[0], "index,value,pace,speed")
            compare(lines[501], "----------result----------")
            const figure = name => findChild(page.resultBox, name).value
            compare(lines[502], "minPace: " + figure("minPace") + ",  maxPace: " + figure("maxPace")
                    + ",  avgPace: " + figure("avgPace"))
            verify(lines[503].startsWith("Least common: "))
            compare(lines[504], "")
            for (let i = 491; i < 500; ++i) {
                const fields = lines[i + 1].split(",")
                compare(fields.slice(0, 3), [String(i), cell(i, "valueCell").text, cell(i, "paceCell").text])
                compare(Number(fields[3]).toFixed(2), cell(i, "speedCell").text)
            }

            // Back at the top: row 0 holds the first value, row 1 the first pace taken from it.
            page.list.view.contentY = 0
            const first = cell(0, "firstValueCell").text
            verify(/^-?\d+\(First\)$/.test(first), first)
            compare(Number(cell(1, "paceCell").text),
                    Math.abs(Number(cell(1, "valueCell").text) - parseInt(first)))

            // The confirmation offers to open the folder: it stays until the user closes it, and
            // the notice with the action is back: the run can be saved again.
            const saved = Notice.current
            wait(7000)
            compare(Notice.current, saved)
            mouseClick(findChild(saved.contentItem, "snackBarClose"))
            tryVerify(() => Notice.current === notice && notice.opened, 8000, noticeText())
            compare(noticeText(), App.s.alreadyGenerateDataToList)

            // Closed by the user, it stays closed; a redraw in another language brings it back.
            mouseClick(findChild(notice.contentItem, "snackBarClose"))
            tryVerify(() => Notice.current === null, 5000, noticeText())
            wait(500)
            compare(Notice.current, null)
            App.language.isZh = true
            tryVerify(() => noticeText() === "已生成数据到列表，请重置以再次测试。", 5000, noticeText())
            compare(findChild(Notice.current.contentItem, "noticeAction").text, "保存数据")

            // Reset: an empty table of the same size, an empty chart, no completion notice.
            mouseClick(page.beginButton)
            compare(page.beginButton.label, "开始")
            compare(page.list.view.count, 500)
            tryCompare(smallDots(), "count", 0)
            tryVerify(() => !noticeText().startsWith("已生成数据到列表"), 5000, noticeText())
            App.language.isZh = false
            wait(100)
            verify(noticeText() !== App.s.alreadyGenerateDataToList)
        }

        // Begin with no controller, or with a device that is not a game controller: the notice
        // says so and the button reads Begin again.
        function test_runThatCannotStart_data() {
            return [
                { tag: "no controller", pads: ",", notice: "No controller found. Connect a controller, then press Begin again." },
                { tag: "plain joystick", pads: "Plain Stick:joy",
                  notice: "The connected device is not a game controller, so this test cannot use it." },
            ]
        }
        function test_runThatCannotStart(data) {
            PaceSupport.stillPadsForChildren(data.pads)
            begin()
            tryVerify(() => noticeText() === data.notice, 20000, noticeText())
            compare(page.beginButton.label, "Begin")
            compare(provider.btnReset, false)
        }

        // The notice of a complete run goes with the run: Reset, another axis, another sample
        // count, or leaving the page.
        function test_completionNoticeGoesWithTheRun_data() {
            return [
                { tag: "reset", end: () => mouseClick(page.beginButton) },
                { tag: "axis", end: () => mouseClick(findChild(page.axisGroup, "axis2")) },
                { tag: "sample count", end: () => mouseClick(findChild(page.samplesGroup, "samples1000")) },
                { tag: "leaving the page", end: () => page.destroy() },
            ]
        }
        function test_completionNoticeGoesWithTheRun(data) {
            PaceSupport.freshDesktop()
            PaceSupport.padForChildren(500, 70)
            mouseClick(findChild(page.samplesGroup, "samples500"))
            begin()
            tryVerify(() => provider.complete, 30000)
            tryVerify(() => noticeText() === App.s.alreadyGenerateDataToList, 5000, noticeText())
            const notice = Notice.current

            data.end()
            tryVerify(() => Notice.current === null, 5000, noticeText())
            // Gone for good, not hidden: a passing notice does not bring it back.
            Notice.snackBar(root, "passing")
            Notice.current.dismiss()
            tryVerify(() => Notice.current === null, 5000, noticeText())
            wait(300)
            compare(Notice.current, null)
        }

        function test_bigChart() {
            PaceSupport.padForChildren(50, 7)
            begin()
            tryVerify(() => provider.receivedCount >= 4, 20000)

            mouseClick(page.viewDetail)
            let big = page.viewDetail.opened
            verify(big)
            tryCompare(big, "opened", true)
            const realDots = series => {
                let n = 0
                for (let i = 0; i < series.count; ++i)
                    n += series.at(i).x !== -65535 ? 1 : 0
                return n
            }
            // Every entry from 1 on; those without a line yet lie outside the window.
            compare(big.chart.series.count, 1000)
            const shown = realDots(big.chart.series)
            verify(shown >= 3)
            // Later lines do not reach it.
            tryVerify(() => provider.receivedCount > shown + 4, 20000)
            compare(realDots(big.chart.series), shown)

            const w = big.chart.window
            compare(big.sliderLabel.text, "100%")
            compare(childTexts(big.chart, "yLabel"),
                    ["-32768", "-26214", "-19661", "-13107", "-6554", "0", "6554", "13107", "19661", "26214"])
            big.slider.value = 0.5
            compare(big.sliderLabel.text, "200%")
            compare([w.minX, w.maxX, w.minY, w.maxY], [-16384.25, 16383.25, -16384.25, 16383.25])
            compare(childTexts(big.chart, "xLabel"),
                    ["-16384", "-13107", "-9831", "-6554", "-3277", "0", "3277", "6554", "9831", "13107"])
            // Dragging right by 20 pixels shows a tenth of the span further left.
            mousePress(big.chart, 300, 300)
            mouseMove(big.chart, 310, 300)
            mouseMove(big.chart, 320, 300)
            mouseRelease(big.chart, 320, 300)
            compare([w.minX, w.maxX], [-19661, 13106.5])

            // Hovering a dot shows its coordinates.
            waitForRendering(big.chart)
            const before = big.chart.series.at(0)
            big.slider.value = 0
            wait(300)
            const at = big.chart.view.mapToPosition(before, big.chart.series)
            mouseMove(big.chart.view, at.x, at.y)
            tryCompare(big.chart.tooltip, "visible", true)
            verify(/^X: -?\d+ \nY: -?\d+$/.test(big.chart.tooltip.text), big.chart.tooltip.text)

            // Over the whole window, with the drawer behind the title bar's menu button.
            compare([big.width, big.height], [root.width, root.height])
            mouseClick(findChild(big.contentItem, "menuButton"))
            tryCompare(big.drawer, "opened", true)
            big.drawer.close()
            tryCompare(big.drawer, "visible", false)

            // Closing discards the window and the zoom; the next opening takes the entries anew.
            mouseClick(big.backButton)
            tryCompare(page.viewDetail, "opened", null)
            mouseClick(page.viewDetail)
            big = page.viewDetail.opened
            tryCompare(big, "opened", true)
            compare(big.slider.value, 0)
            compare(big.sliderLabel.text, "100%")
            compare([big.chart.window.minX, big.chart.window.maxX, big.chart.window.zoomLevel], [-32768, 32767, 0])
            verify(realDots(big.chart.series) > shown)
        }

        function test_labelsAndTooltips_data() {
            return [
                { tag: "integer", value: 6554, label: "6554" },
                { tag: "half up", value: 2.5, label: "3" },
                { tag: "half away from zero", value: -2.5, label: "-3" },
                { tag: "just below zero", value: -0.4, label: "0" },
                { tag: "edge", value: -16384.25, label: "-16384" },
            ]
        }
        function test_labelsAndTooltips(data) {
            compare(page.chart.chart.labelText(data.value), data.label)
            compare(page.chart.chart.tooltipText(Qt.point(1000, 2000)), "X: 1000 \nY: 2000")
        }
    }
}
