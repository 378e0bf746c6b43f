import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The history view over two report-rate runs made on the page (the page's holder writes each run
// as it completes): both listed newest first with their median rates and classes, how each was
// timed and its count, compared side by side (with a note for two methods) and as
// two histograms in one chart, a note kept, a delete only after its confirmation, the filter by
// controller, one run opened again in the distribution view and exported, a pace run opened again
// in the large chart, a stick-check run in the stick's panel and a button check as its summary, with
// the figures that were stored, and every text in the language in force, nothing cut at 900 x 800.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PagePollRate { width: 900; height: 540 } }
    Component { id: viewComponent; HistoryView {} }
    Component { id: buttonsComponent; PageButtons { width: 900; height: 540 } }
    Component { id: stickComponent; PageStickCheck { width: 900; height: 540 } }
    Component { id: resultBoxComponent; ResolutionResultBox { visible: false } }
    Component { id: drawerComponent; KorvanDrawer {} }

    TestCase {
        name: "HistoryView"
        when: windowShown

        property PagePollRate page: null
        // The longest pad name of the virtual pads: a caption naming its run still fits.
        readonly property string longName: "Extraordinarily Long Virtual Controller Name Beyond Two Lines"
        property HistoryView view: null

        function init() {
            App.language.isZh = false
            App.history.kindFilter = ""
            App.history.reload()
            while (App.history.count > 0)
                verify(App.history.remove(0))
            page = createTemporaryObject(pageComponent, root)
            view = createTemporaryObject(viewComponent, root)
        }
        function cleanup() {
            if (Notice.current)
                Notice.current.dismiss()
            App.language.isZh = false
        }
        // The last case's popup is gone: a frame drawn without it frees its textures, before the
        // window goes with the end of the process (else the sanitizer finds them leaked).
        function cleanupTestCase() {
            waitForRendering(root)
        }

        // A completed run of `count` intervals of `printed` ms as the sampler prints them, of the
        // pad `identity` when given.
        function run(count, printed, identity) {
            page.provider.sampleCount = count
            page.provider.reset()
            if (identity)
                page.provider.listData("pad|" + identity)
            for (let i = 0; i < count; ++i)
                page.provider.listData("|" + i + "|" + printed)
            page.provider.listData("exit|0")
            verify(page.provider.complete)
        }
        function openView() {
            view.open()
            tryCompare(view, "opened", true)
            waitForRendering(view.contentItem)
        }
        function row(i) {
            const item = view.list.itemAtIndex(i)
            verify(item, "row " + i)
            return item
        }
        function texts(item) {
            return TestSupport.shownTexts(item).map(t => t.text)
        }
        function hasHan(text) {
            return /[\u3000-\u303f\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/.test(text)
        }

        function test_twoRunsListedAndCompared() {
            run(200, "0.975000")   // 1 ms: 1000 Hz
            run(200, "1.950000")   // 2 ms: 500 Hz
            openView()
            compare(view.list.count, 2)
            compare(findChild(row(0), "historyHeadline").text, "Median 500.000 Hz · class 500 Hz")
            compare(findChild(row(0), "historyDetail").text, "Stick movement · 200 samples")
            compare(findChild(row(1), "historyHeadline").text, "Median 1000.000 Hz · class 1000 Hz")
            // The row as a screen reader reads it, what it measured and how included.
            const name = findChild(row(0), "historyTick").Accessible.name
            verify(name.endsWith(", Report-rate test, Median 500.000 Hz · class 500 Hz, Stick movement · 200 samples"), name)
            verify(!view.compareButton.enabled)

            mouseClick(findChild(row(0), "historyTick"))
            verify(!view.compareButton.enabled)
            mouseClick(findChild(row(1), "historyTick"))
            tryVerify(() => view.compareButton.enabled)
            mouseClick(view.compareButton)
            tryCompare(view.comparisonTable, "visible", true)
            waitForRendering(view.contentItem)
            const shown = texts(view.comparisonTable)
            // How both were made, then the older run first, then the newer, then newer minus older.
            for (const t of [App.s.historyMethod, "Stick movement", App.s.medianRate, "1000.000 Hz", "500.000 Hz",
                             "-500.000 Hz", App.s.historyStandardClass, "-500 Hz", App.s.samples, "200",
                             App.s.historyDifference])
                verify(shown.indexOf(t) >= 0, t + " in " + JSON.stringify(shown))
            // The same method: no note.
            verify(!findChild(view.comparisonTable, "historyComparisonNote").visible)
            const median = findChild(view.comparisonTable, "historyComparisonRow_medianRateHz")
            compare(median.Accessible.name, App.s.medianRate + ": 1000.000 Hz | 500.000 Hz, -500.000 Hz")
            compare(findChild(view.comparisonTable, "historyComparisonRow_method").Accessible.name,
                    App.s.historyMethod + ": Stick movement | Stick movement")

            // The filter keeps what it shows to one test.
            mouseClick(findChild(view.contentItem, "historyKind_pace"))
            tryCompare(view.list, "count", 0)
            verify(findChild(view.contentItem, "historyEmpty").visible)
            mouseClick(findChild(view.contentItem, "historyKind_all"))
            tryCompare(view.list, "count", 2)
        }

        // The drawer's row closes the drawer and opens the view over the window.
        function test_drawerRowOpensTheView() {
            run(100, "0.975000")
            const drawer = createTemporaryObject(drawerComponent, root)
            drawer.open()
            tryCompare(drawer, "opened", true)
            const historyRow = findChild(drawer.contentItem, "historyRow")
            compare(findChild(historyRow, "title").text, App.s.history)
            mouseClick(historyRow)
            tryCompare(drawer, "visible", false)
            const loaded = findChild(historyRow, "historyLoader").item
            verify(loaded)
            tryCompare(loaded, "opened", true)
            compare(loaded.list.count, 1)
            compare(loaded.width, root.Window.window.width)
            mouseClick(loaded.closeButton)
            tryVerify(() => !findChild(historyRow, "historyLoader").active)
        }

        function test_noteAndDeleteWithConfirmation() {
            run(100, "7.800000")
            run(100, "3.900000")
            openView()
            compare(view.list.count, 2)

            compare(findChild(row(0), "historyHeadline").text, "Median 250.000 Hz · class 250 Hz")
            const note = findChild(row(1), "historyNoteField")
            mouseClick(note)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_T)
            keyClick(Qt.Key_Return)
            compare(App.history.get(1, "note"), "bt")

            mouseClick(findChild(row(0), "historyDelete"))
            tryCompare(view.confirmDelete, "opened", true)
            mouseClick(findChild(view.confirmDelete.contentItem, "historyDeleteCancel"))
            tryCompare(view.confirmDelete, "visible", false)
            compare(view.list.count, 2)

            mouseClick(findChild(row(0), "historyDelete"))
            tryCompare(view.confirmDelete, "opened", true)
            mouseClick(findChild(view.confirmDelete.contentItem, "historyDeleteConfirmButton"))
            tryCompare(view.list, "count", 1)
            // The list lays its rows out again on its next polish.
            tryVerify(() => findChild(row(0), "historyHeadline").text === "Median 125.000 Hz · class 125 Hz")
            compare(App.history.get(0, "note"), "bt")
        }

        function test_bothLanguages_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // Every fixed text from the catalogue of the language in force; no Han character in English.
        function test_bothLanguages(data) {
            run(100, "0.975000")
            App.language.isZh = data.zh
            openView()
            const shown = texts(view.contentItem)
            for (const t of [App.s.history, App.s.historyDate + " · " + App.s.historyKind, App.s.historyPad,
                             App.s.historyResult, App.s.historyCompare, App.s.historyClose, App.s.pollRateTest,
                             App.s.historyMedianHeadline.arg("1000.000 Hz").arg("1000 Hz"),
                             App.s.methodStick + " · " + App.s.historySamples.arg(100)])
                verify(shown.indexOf(t) >= 0, t + " in " + JSON.stringify(shown))
            verify(shown.indexOf(data.zh ? "记录" : "History") >= 0)
            if (!data.zh)
                compare(shown.filter(hasHan), [])
        }

        // Two pads: the filter lists each once and keeps the list to one; the run ticked opens in
        // the distribution view with the page's figures, and exports as the page's Save Data.
        function test_padFilterOpenAndExport() {
            const desktop = TestSupport.freshDesktop()
            run(300, "0.975000", "pad-one")
            const pageRate = page.provider.distribution.standardRateText
            const pageMedian = page.provider.distribution.medianText
            run(300, "1.950000", "pad-two")
            openView()
            compare(view.list.count, 2)
            compare(view.padFilter.count, 3)
            compare(view.padFilter.currentIndex, 0)
            compare(view.padFilter.displayText, App.s.historyAllPads)
            view.padFilter.currentIndex = 2
            view.padFilter.activated(2)
            tryCompare(view.list, "count", 1)
            compare(App.history.padFilter, "pad-one")
            compare(findChild(row(0), "historyHeadline").text, "Median 1000.000 Hz · class 1000 Hz")

            verify(!view.openButton.enabled)
            verify(!view.exportButton.enabled)
            mouseClick(findChild(row(0), "historyTick"))
            tryVerify(() => view.openButton.enabled)
            mouseClick(view.openButton)
            verify(view.openedRun)
            tryCompare(view.openedRun, "opened", true)
            waitForRendering(view.openedRun.contentItem)
            compare(findChild(view.openedRun.figures, "standardRate").text, pageRate)
            compare(findChild(findChild(view.openedRun.figures, "median"), "value").text, pageMedian)
            verify(view.openedRun.histogram.barCount() > 0)
            verify(findChild(view.openedRun.contentItem, "distributionCaption").text.indexOf(" · ") > 0)
            mouseClick(view.openedRun.backButton)
            tryVerify(() => view.openedRun === null)

            mouseClick(view.exportButton)
            tryVerify(() => view.status.visible)
            const saved = desktop + "/Korvan_pollrate_data.csv"
            verify(view.status.text.indexOf(saved) >= 0, view.status.text)
            compare(TestSupport.readText(saved).split("\n").length, 300 + 2)

            view.padFilter.currentIndex = 0
            view.padFilter.activated(0)
            tryCompare(view.list, "count", 2)
            App.history.padFilter = ""
        }

        // Two report-rate runs compared: both histograms in one chart, named by their runs.
        function test_overlayOfTwoRuns() {
            run(300, "0.975000")
            run(300, "1.950000")
            openView()
            mouseClick(findChild(row(0), "historyTick"))
            mouseClick(findChild(row(1), "historyTick"))
            tryVerify(() => view.compareButton.enabled)
            mouseClick(view.compareButton)
            tryCompare(view.overlay, "visible", true)
            waitForRendering(view.contentItem)
            verify(view.overlay.binCount > 0)
            compare(view.overlay.legendText(0), App.history.comparison.firstTitle)
            compare(view.overlay.legendText(1), App.history.comparison.secondTitle)
            // The older run (1 ms) has its bar left of the newer one's (2 ms).
            let firstBin = -1, secondBin = -1
            for (let b = 0; b < view.overlay.binCount; ++b) {
                if (firstBin < 0 && view.overlay.barRect(0, b).height > 0) firstBin = b
                if (secondBin < 0 && view.overlay.barRect(1, b).height > 0) secondBin = b
            }
            verify(firstBin >= 0 && secondBin > firstBin, firstBin + " " + secondBin)
            // Nothing of the comparison lies below the bottom row of buttons.
            const bottom = view.closeButton.mapToItem(view.contentItem, 0, 0).y
            verify(view.overlay.mapToItem(view.contentItem, 0, view.overlay.height).y <= bottom)
            verify(view.list.height >= 88, "list height " + view.list.height)
        }

        function test_atRestRunReopened_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // A run timed at rest on both clocks, stored with its pad clock and floor line: the
        // distribution view shows its two clocks, their verdict, the floor and its warning, and
        // quotes the median rate and class by the pad's clock, as the page did.
        function test_atRestRunReopened(data) {
            App.language.isZh = data.zh
            // Reports made every 2 ms by the pad, passed on in pairs: 0.05 and 3.95 ms here.
            const computer = [], pad = []
            for (let i = 0; i < 300; ++i) {
                computer.push(i % 2 ? 0.05 : 3.95)
                pad.push(2)
            }
            verify(TestSupport.storeRun("pollrate", "sensor", longName,
                                        { medianRateHz: 500, standardRateHz: 500, ratesByPadClock: true,
                                          received: 300, rateHz: 500 }, computer,
                                        { clock: "pad", padIntervals: pad,
                                          floor: { medianUs: 0.2, p99Us: 0.5, maxUs: 3000, counterHz: 10000000 } }))
            openView()
            compare(findChild(row(0), "historyHeadline").text, App.s.historyMedianHeadline.arg("500.000 Hz").arg("500 Hz"))
            const shown = openTickedRow(0)
            const d = App.history.openedDistribution
            verify(d.ratesByPadClock)
            const clocks = findChild(shown.contentItem, "clocksBox")
            verify(clocks.visible)
            compare(findChild(clocks, "clocksFigures").text, d.clocksText)
            compare(findChild(clocks, "clocksVerdict").text, App.s.clocksDelayedOnWay)
            compare(findChild(shown.figures, "standardRate").text, "500 Hz")
            compare(findChild(findChild(shown.figures, "medianRate"), "value").text, "500.000 Hz")
            // A number keeps its unit on its line.
            compare(findChild(shown.figures, "floorText").text, d.floorText.replace(/(\d) (µs|MHz|ms)/g, "$1\u00a0$2"))
            verify(findChild(shown.figures, "floorWarning").visible)
            compare(findChild(shown.figures, "floorWarning").text, App.s.floorStall.arg("3.000"))
            compare(findChild(findChild(shown.figures, "bunchedIntervals"), "value").text, "150/300")
            verifyInWindow(shown, shown.backButton)
            verifyNothingCut(shown.contentItem)
            if (!data.zh)
                compare(texts(shown.contentItem).filter(hasHan), [])
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)
        }

        function test_twoMethodsComparedWithANote_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // A run by the stick and one at rest by the pad's clock: compared, with the note that their
        // rates do not compare like for like above the rows, each method named; nothing of it cut.
        function test_twoMethodsComparedWithANote(data) {
            App.language.isZh = data.zh
            const intervals = []
            for (let i = 0; i < 300; ++i)
                intervals.push(2)
            verify(TestSupport.storeRun("pollrate", "stick", "Pad A",
                                        { medianRateHz: 500.01, standardRateHz: 500, received: 300, rateHz: 496.3,
                                          outliers: 1, longIntervals: 3, bunchedIntervals: 0 }, intervals))
            verify(TestSupport.storeRun("pollrate", "sensor", longName,
                                        { medianRateHz: 1000, standardRateHz: 1000, ratesByPadClock: true,
                                          received: 300, rateHz: 998.2, outliers: 0, longIntervals: 0,
                                          bunchedIntervals: 12 }, intervals))
            openView()
            compare(view.list.count, 2)
            compare(findChild(row(0), "historyDetail").text,
                    App.s.methodSensor + " · " + App.s.historyPadClock + " · " + App.s.historySamples.arg(300))
            verifyNothingCut(row(0))
            verifyNothingCut(row(1))
            mouseClick(findChild(row(0), "historyTick"))
            mouseClick(findChild(row(1), "historyTick"))
            tryVerify(() => view.compareButton.enabled)
            mouseClick(view.compareButton)
            tryCompare(view.comparisonTable, "visible", true)
            waitForRendering(view.contentItem)
            const note = findChild(view.comparisonTable, "historyComparisonNote")
            verify(note.visible)
            compare(note.text, App.s.historyMethodsDiffer)
            compare(note.Accessible.name, App.s.historyMethodsDiffer)
            compare(findChild(view.comparisonTable, "historyComparisonRow_method").Accessible.name,
                    App.s.historyMethod + ": " + App.s.methodStick + " | " + App.s.methodSensor + " · "
                    + App.s.historyPadClock)
            compare(findChild(view.comparisonTable, "historyComparisonRow_bunchedIntervals").Accessible.name,
                    App.s.bunchedIntervals + ": 0 | 12, +12")
            verifyNothingCut(view.comparisonTable)
            // Above the buttons, and the list keeps room for a row.
            const bottom = view.closeButton.mapToItem(view.contentItem, 0, 0).y
            verify(view.overlay.mapToItem(view.contentItem, 0, view.overlay.height).y <= bottom)
            verify(view.list.height >= 64, "list height " + view.list.height)
            if (!data.zh)
                compare(texts(view.comparisonTable).filter(hasHan), [])
        }

        function test_everyKindSummedUp_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // One run of each kind as the list shows it: what it measured and how, in the language in
        // force, nothing cut, the longest pad name included.
        function test_everyKindSummedUp(data) {
            App.language.isZh = data.zh
            const radii = []
            for (let i = 0; i < 36; ++i)
                radii.push(-1)
            verify(TestSupport.storeRun("pollrate", "sensor", longName,
                                        { medianRateHz: 1025.641, standardRateHz: 1000, ratesByPadClock: false,
                                          received: 2998, rateHz: 1020.5 }, [1, 1, 1]))
            const table = []
            for (let i = 0; i < 6; ++i)
                table.push([i, 0, 0, 0, 0, 0])
            verify(TestSupport.storeRun("pace", "rsY", longName, { avgPace: 128, singleLevelAvg: 256, received: 6 },
                                        table))
            verify(TestSupport.storeRun("stick", "right", longName,
                                        { driftMax: 100, driftMean: 99.99528770000004, circularityError: null,
                                          sectorsReached: 0, turns: 0 }, radii))
            verify(TestSupport.storeRun("buttons", "", longName, { checked: 15, total: 17, chatter: 3 }, []))
            openView()
            compare(view.list.count, 4)
            const s = App.s
            const expected = [
                [s.buttonsChecked.arg(15).arg(17), s.buttonsChatter + " 3"],
                [s.maxOffset + " 100.0 % · " + s.drifting, s.centreCheck + " · " + s.meanOffset + " 100.0 %"],
                [s.avgPace + " 128 · " + s.avgResolution + " 256", s.rsY + " · " + s.historySamples.arg(6)],
                [s.historyMedianHeadline.arg("1025.641 Hz").arg("1000 Hz"),
                 s.methodSensor + " · " + s.historyComputerClock + " · " + s.historySamplesOf.arg(2998).arg(3)],
            ]
            for (let i = 0; i < expected.length; ++i) {
                compare([findChild(row(i), "historyHeadline").text, findChild(row(i), "historyDetail").text],
                        expected[i], "row " + i)
                verifyNothingCut(row(i))
                const pad = findChild(row(i), "historyPadName")
                compare(pad.ToolTip.text, longName)
                verify(findChild(row(i), "historyTick").Accessible.name.indexOf(longName) > 0)
            }
            compare(findChild(row(1), "historyKindText").text, s.stickCheck + " · " + s.rightStick)
            if (!data.zh)
                compare(texts(view.list).filter(hasHan), [])
        }

        function test_nothingCut_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // At 900 x 800 every button's text fits its button and every button lies inside the view.
        function test_nothingCut(data) {
            run(100, "0.975000", "pad-one")
            App.language.isZh = data.zh
            openView()
            mouseClick(findChild(row(0), "historyTick"))
            const names = ["historyOpen", "historyExportRun", "historyCompare", "historyClose", "historyExportCsv",
                           "historyExportJson", "historyKind_all", "historyKind_pollrate", "historyKind_pace",
                           "historyKind_stick", "historyKind_buttons", "historyPadFilter"]
            for (const name of names) {
                const item = findChild(view.contentItem, name)
                verify(item, name)
                const at = item.mapToItem(view.contentItem, 0, 0)
                verify(at.x >= 0 && at.x + item.width <= view.width + 0.5, name + " at " + at.x + " + " + item.width)
                if (item.contentItem && item.contentItem.implicitWidth !== undefined && name !== "historyPadFilter")
                    verify(item.contentItem.implicitWidth <= item.contentItem.width + 0.5,
                           name + ": " + item.contentItem.implicitWidth + " > " + item.contentItem.width)
            }
        }

        // Every text of `item` drawn whole: none elided, none wider than its item. A list row's pad
        // name may be cut after three lines, as the controller list cuts it: it is whole on hovering
        // and in the row's name.
        function verifyNothingCut(item) {
            for (const t of TestSupport.shownTexts(item)) {
                if (t.truncated && t.path.endsWith("historyPadName") && t.text === longName)
                    continue
                verify(!t.truncated && !t.overflow, t.path + ": " + t.text + (t.truncated ? " (cut)" : " (over)"))
            }
        }
        // The view over the window and its Back button inside it.
        function verifyInWindow(shown, back) {
            compare(shown.width, root.width)
            compare(shown.height, root.height)
            const at = back.mapToItem(shown.contentItem, 0, 0)
            verify(at.y + back.height <= shown.height, "Back at " + at.y)
        }
        function openTickedRow(i) {
            mouseClick(findChild(row(i), "historyTick"))
            tryVerify(() => view.openButton.enabled)
            mouseClick(view.openButton)
            verify(view.openedRun)
            tryCompare(view.openedRun, "opened", true)
            waitForRendering(view.openedRun.contentItem)
            return view.openedRun
        }

        function test_paceRunReopened_data() {
            return [{ tag: "en", zh: false, lost: -1 }, { tag: "zh", zh: true, lost: -1 },
                    { tag: "en, the last line refused", zh: false, lost: 5 }]
        }
        // A pace run of the right stick's X made by the page's holder, opened from the list: the
        // large chart holds a dot for each entry after the first, where the page's chart had it,
        // and the caption line names the run; right of the chart its figures and its lost samples
        // as the page's result box gave them.
        function test_paceRunReopened(data) {
            const holder = App.createResolution(root)
            holder.testAxis = 2
            holder.sampleCount = 6
            holder.reset()
            // "|index|lx|ly|rx|ry|speed"; the chart shows right X and right Y up (ly, ry negated).
            const lines = [[0, 5, 0, -200, 10], [1, 5, 0, -100, 20], [2, 5, 0, 50, 30], [3, 5, 0, 50, -40],
                           [4, 5, 0, 300, 50], [5, 5, 0, 260, 60]]
            for (const l of lines)
                holder.listData("|" + l.join("|") + (l[0] === data.lost ? "|fast" : "|1.5"))
            holder.listData("exit|0")
            verify(holder.complete)
            // Steps 100, 150, 150 (a repeat keeps the step before), 250, 40.
            if (data.lost < 0)
                compare([holder.minPace, holder.maxPace, holder.avgPace], [40, 250, 138])
            const box = createTemporaryObject(resultBoxComponent, root, { provider: holder })

            App.language.isZh = data.zh
            openView()
            compare(view.list.count, 1)
            compare(findChild(row(0), "historyHeadline").text,
                    App.s.avgPace + " " + holder.avgPace + " · " + App.s.avgResolution + " " + holder.singleLevelAvg)
            compare(findChild(row(0), "historyDetail").text, App.s.rsX + " · "
                    + (data.lost < 0 ? App.s.historySamples.arg(6) : App.s.historySamplesOf.arg(5).arg(6)))
            const shown = openTickedRow(0)
            verify(shown.chart, "the large chart")
            const series = shown.chart.series
            // A dot an entry, as on the page's chart (a lost one's lies off the axes).
            tryCompare(series, "count", lines.length - 1)
            for (let i = 1; i < lines.length; ++i) {
                const p = series.at(i - 1)
                if (i !== data.lost)
                    compare([p.x, p.y], [lines[i][3], -lines[i][4]], "dot " + i)
            }
            for (const [name, title] of [["minPace", App.s.minPace], ["maxPace", App.s.maxPace],
                                         ["avgPace", App.s.avgPace], ["singleLevel", App.s.minResolution],
                                         ["singleLevelAvg", App.s.avgResolution]]) {
                const figure = findChild(shown.storedFigures, name)
                verify(figure, name)
                compare([findChild(figure, "title").text, findChild(figure, "value").text],
                        [title, findChild(box, name).value], name)
                // Right of the chart, inside the window.
                const at = figure.mapToItem(shown.contentItem, 0, 0)
                verify(at.x >= shown.chart.mapToItem(shown.contentItem, shown.chart.width, 0).x, name + " at " + at.x)
                verify(at.x + figure.width <= shown.width, name + " at " + at.x + " + " + figure.width)
            }
            const samples = findChild(shown.storedFigures, "samplesText")
            compare(samples.text, findChild(box, "samplesText").text)
            compare(samples.visible, data.lost >= 0)
            compare(shown.captionLine.text, App.history.openedTitle)
            verify(App.history.openedTitle.indexOf(" · ") > 0)
            verifyInWindow(shown, shown.backButton)
            verifyNothingCut(shown.contentItem)
            if (!data.zh)
                compare(texts(shown.contentItem).filter(hasHan), [])
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)
        }

        // Sector radii of a stored stick run: alternately 0.9 and 1.1 (a circularity error of
        // exactly 10 %), the last `missing` sectors not reached.
        function radii(missing) {
            const r = []
            for (let i = 0; i < 36; ++i)
                r.push(i >= 36 - missing ? -1 : i % 2 ? 1.1 : 0.9)
            return r
        }
        function test_stickRunReopened_data() {
            return [
                { tag: "en, every sector", zh: false, missing: 0, error: "10.0 %", sectors: "36/36",
                  range: "Circularity error 10.0 %" },
                { tag: "zh, every sector", zh: true, missing: 0, error: "10.0 %", sectors: "36/36",
                  range: "圆度误差 10.0 %" },
                { tag: "en, six sectors missing", zh: false, missing: 6, error: "", sectors: "30/36",
                  range: "Sectors 30/36 · Incomplete" },
                { tag: "zh, six sectors missing", zh: true, missing: 6, error: "", sectors: "30/36",
                  range: "扇区 30/36 · 未完成" },
            ]
        }
        // A stored check of the right stick opened from the list: the stick's panel draws the
        // stored sectors and shows the stored figures, with no Begin or Reset.
        function test_stickRunReopened(data) {
            App.language.isZh = data.zh
            verify(TestSupport.storeRun("stick", "right", longName,
                                        { driftMax: 3.26, driftMean: 1.24, circularityError: data.missing ? null : 10,
                                          sectorsReached: 36 - data.missing, turns: 3.2,
                                          minX: -95.54, maxX: 96, minY: -97.26, maxY: 94 }, radii(data.missing)))
            openView()
            compare(view.list.count, 1)
            // What it measured, in words and units, as its panel writes the figures.
            compare(findChild(row(0), "historyHeadline").text, App.s.maxOffset + " 3.3 % · " + App.s.noDrift)
            compare(findChild(row(0), "historyDetail").text, data.range)
            const shown = openTickedRow(0)
            const panel = shown.panel
            verify(panel, "the stick's panel")
            compare(panel.stickIndex, 1)
            compare(findChild(panel, "title").text, App.s.stickCheck + " · " + App.s.rightStick)
            // No circularity error while a sector is missing.
            const error = data.error || App.s.incomplete
            const values = { meanValue: "1.2 %", maxValue: "3.3 %", errorValue: error,
                             sectorsValue: data.sectors, turnsValue: "3.2", xRangeValue: "-95.5 … 96.0 %",
                             yRangeValue: "-97.3 … 94.0 %" }
            for (const name in values)
                compare(findChild(panel, name).text, values[name], name)
            compare(panel.verdict.text, App.s.noDrift)
            compare(panel.rangeStatus.text, error)
            verify(!panel.centreButton.visible && !panel.rangeButton.visible)
            tryCompare(panel.plot, "outlineSectors", 36 - data.missing)
            compare(findChild(shown.contentItem, "stickCaption").text, App.history.openedTitle)
            verifyInWindow(shown, shown.backButton)
            verifyNothingCut(shown.contentItem)
            if (!data.zh)
                compare(texts(shown.contentItem).filter(hasHan), [])
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)
        }

        // The shim's motions through its models, one after the other (tests/support/pad_model.h).
        function play(kind, start) {
            const before = TestSupport.padLog().filter(l => l === kind + "_done").length
            verify(start(), "the shim took the " + kind)
            tryVerify(() => TestSupport.padLog().filter(l => l === kind + "_done").length > before, 30000, kind)
        }

        // A stick's dead zones and snapback and a trigger's resolution made on the stick check page
        // with a modelled pad (a round dead zone of 10 %, a swing of 30 % past the centre when let go;
        // a right trigger of 64 levels and a dead zone over the first tenth): each measurement done
        // writes its run; listed with what they measured, opened again in their sections with the
        // figures the page showed, exported with their rules and compared, a stick's run with a
        // trigger's only with the note that they do not compare.
        function test_stickMeasuresKeptAndReopened() {
            verify(TestSupport.stickModel(0, 0, "dz=0.1,snap=0.3,snapms=40,q=256"))
            verify(TestSupport.triggerModel(0, 1, "steps=64,dz=0.1"))
            verify(TestSupport.setAxis(0, 0, 5000))
            tryVerify(() => App.padUnderTest.lsX === 5000, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
            tryVerify(() => App.padUnderTest.lsX === 0, 10000)
            const sticks = createTemporaryObject(stickComponent, root)
            waitForRendering(sticks)
            const left = sticks.provider.left
            sticks.provider.beginDeadZone(0)
            for (const d of [0, 180, 90, 270, 45, 135, 225, 315])
                play("push", () => TestSupport.push(0, 0, d, 128, 100))
            tryCompare(left.deadZone, "state", 2, 10000)
            sticks.provider.beginSnapback(0)
            play("release", () => TestSupport.release(0, 0, 0, 300))
            tryCompare(left.snapback, "state", 2, 10000)
            sticks.provider.beginTrigger(1)
            play("pull", () => TestSupport.pull(0, 1, 160, 100))
            tryCompare(sticks.provider.rightTrigger, "state", 2, 10000)
            const overshoot = left.snapback.overshoot.toFixed(1) + " %"
            const settle = left.snapback.settleMs + " ms"
            const leaves = left.deadZone.pushes.map(p => p.deadZone.toFixed(1) + " % (" + p.deadZoneRaw + ")")
            sticks.destroy()
            for (const side of [0, 1]) {
                TestSupport.stickModel(0, side, "")
                TestSupport.triggerModel(0, side, "")
            }

            openView()
            compare(view.list.count, 3)
            // Newest first: the trigger, then the stick with both measurements, then with its dead
            // zones alone.
            compare(findChild(row(0), "historyKindText").text, App.s.stickCheck + " · " + App.s.triggerRight)
            compare(findChild(row(0), "historyHeadline").text, "Effective bits 6.0 · Distinct values 59")
            compare(findChild(row(0), "historyDetail").text, "Levels 64 · Travel before it reports 9.5 %")
            compare(findChild(row(1), "historyKindText").text, App.s.stickCheck + " · " + App.s.leftStick)
            verify(findChild(row(1), "historyHeadline").text.startsWith("Dead zones round · 10."),
                   findChild(row(1), "historyHeadline").text)
            compare(findChild(row(1), "historyDetail").text, "Overshoot " + overshoot + " · Settle time " + settle)
            compare(findChild(row(2), "historyDetail").text, "")

            // The stick's run in its two sections, as the page showed them.
            let shown = openTickedRow(1)
            compare(shown.sections, [1, 2])
            verify(findChild(shown.contentItem, "storedSections").visible)
            verify(shown.deadZonePanel.visible && !shown.panel.visible)
            for (const d of [0, 1, 2, 3, 4, 5, 6, 7])
                compare(findChild(findChild(shown.deadZonePanel, "direction" + d), "leaves").text, leaves[d], "direction " + d)
            compare(shown.deadZonePanel.shapeLine.value.indexOf(App.s.deadZoneRound), 0)
            tryCompare(shown.deadZonePanel.plot, "leavePoints", 8)
            verify(!shown.deadZonePanel.header.button.visible)
            mouseClick(findChild(shown.contentItem, "storedSection2"))
            verify(shown.snapbackPanel.visible)
            compare(findChild(shown.snapbackPanel, "overshoot").value, overshoot)
            compare(findChild(shown.snapbackPanel, "settle").value, settle)
            verifyInWindow(shown, shown.backButton)
            verifyNothingCut(shown.contentItem)
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)

            // The trigger's run in the trigger's panel.
            mouseClick(findChild(row(1), "historyTick"))
            shown = openTickedRow(0)
            verify(shown.triggerPanel.visible && !shown.panel.visible && !shown.deadZonePanel.visible)
            compare(shown.triggerPanel.bitsText, "6.0")
            compare(shown.triggerPanel.levelsText, "64 (step 1040)")
            compare(shown.triggerPanel.travelText, "9.5 % (6243)")
            verifyNothingCut(shown.contentItem)
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)

            // Two runs of the stick: the dead zones side by side; a stick's with a trigger's: the note.
            mouseClick(findChild(row(0), "historyTick"))
            mouseClick(findChild(row(1), "historyTick"))
            mouseClick(findChild(row(2), "historyTick"))
            tryVerify(() => view.compareButton.enabled)
            mouseClick(view.compareButton)
            tryCompare(view.comparisonTable, "visible", true)
            verify(findChild(view.comparisonTable, "historyComparisonRow_deadZoneRight"))
            verify(!findChild(view.comparisonTable, "historyComparisonRow_triggerBits"))
            verify(!findChild(view.comparisonTable, "historyComparisonNote").visible)
        }

        // A button check made on its page (a press, a bounce, the left trigger pulled all the way)
        // and ended with Reset, opened from the list: the summary, the chatter line and each
        // trigger's figures read as the page read them at the end.
        function test_buttonsPageReopened() {
            verify(TestSupport.setAxis(0, 0, 5000))
            tryVerify(() => App.padUnderTest.lsX === 5000, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
            tryVerify(() => App.padUnderTest.lsX === 0, 10000)
            const buttons = createTemporaryObject(buttonsComponent, root)
            waitForRendering(buttons)
            verify(TestSupport.setButton(0, 0, true))
            tryVerify(() => buttons.buttons[0].pressed, 5000)
            verify(TestSupport.setButton(0, 0, false))
            verify(TestSupport.bounce(0, 3, 1))
            verify(TestSupport.setButton(0, 3, false))
            verify(TestSupport.setAxis(0, 4, 32767))
            tryVerify(() => buttons.provider.leftTrigger.full, 5000)
            verify(TestSupport.setAxis(0, 4, -32768))
            tryCompare(buttons.checkedText, "text", App.s.buttonsChecked.arg(3).arg(17), 5000)
            const page = {
                checked: buttons.checkedText.text,
                chatter: buttons.chatterText.text,
                left: findChild(findChild(buttons, "leftTriggerBar"), "figures").text,
                right: findChild(findChild(buttons, "rightTriggerBar"), "figures").text,
            }
            verify(page.chatter.indexOf("Y ×1") > 0, page.chatter)
            mouseClick(buttons.resetButton)
            buttons.destroy()

            openView()
            compare(view.list.count, 1)
            compare(findChild(row(0), "historyHeadline").text, page.checked)
            const shown = openTickedRow(0)
            compare(shown.summary.text, page.checked)
            compare(shown.chatterLine.text, page.chatter)
            compare(findChild(findChild(shown.triggers, "trigger_left"), "figures").text, page.left)
            compare(findChild(findChild(shown.triggers, "trigger_right"), "figures").text, page.right)
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)
        }

        function test_buttonsRunReopened_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        // A stored button check opened from the list: the summary, the buttons that chattered, each
        // button and trigger with its state and figures, as stored; the filter keeps it to its kind.
        function test_buttonsRunReopened(data) {
            App.language.isZh = data.zh
            const items = [{ button: 0, label: "A", checked: true, chatter: 2 },
                           { button: 1, label: "B", checked: true, chatter: 0 },
                           { button: 3, label: "Y", checked: false, chatter: 0 },
                           { trigger: "left", label: "LT", checked: true, rest: 5.04, max: 100 },
                           { trigger: "right", label: "RT", checked: false, rest: 0, max: 96.06 }]
            verify(TestSupport.storeRun("buttons", "", longName,
                                        { checked: 3, total: 5, chatter: 2, leftMax: 100, rightMax: 96.06,
                                          leftRest: 5.04, rightRest: 0 }, items))
            run(100, "0.975000")
            openView()
            compare(view.list.count, 2)
            mouseClick(findChild(view.contentItem, "historyKind_buttons"))
            tryCompare(view.list, "count", 1)
            compare(findChild(row(0), "historyHeadline").text, App.s.buttonsChecked.arg(3).arg(5))
            compare(findChild(row(0), "historyDetail").text, App.s.buttonsChatter + " 2")
            compare(App.history.get(0, "kindText"), App.s.buttonsTest)

            const shown = openTickedRow(0)
            verify(shown.itemGrid, "the button check's summary")
            compare(shown.summary.text, App.s.buttonsChecked.arg(3).arg(5))
            compare(shown.chatterLine.text, App.s.buttonsChatterSome.arg(2).arg("A ×2"))
            const expected = {
                item_0: ["A", App.s.buttonsCheckedMark, App.s.buttonsChatter + " ×2"],
                item_1: ["B", App.s.buttonsCheckedMark, ""],
                item_3: ["Y", App.s.buttonsToCheck, ""],
            }
            for (const name in expected) {
                const line = findChild(shown.itemGrid, name)
                verify(line, name)
                compare([findChild(line, "label").text, findChild(line, "state").text, findChild(line, "figures").text],
                        expected[name], name)
            }
            // The triggers as the page's bars: stored before the full-travel and dead-zone flags,
            // they get them by the page's rules (98 % of travel, a rest beyond 2 %).
            const left = findChild(shown.triggers, "trigger_left")
            const right = findChild(shown.triggers, "trigger_right")
            compare(findChild(left, "figures").text, App.s.buttonsRest + " 5.0 %   " + App.s.buttonsMax + " 100.0 %   ✓ "
                    + App.s.buttonsFullTravel)
            verify(findChild(left, "deadZone").visible)
            compare(findChild(left, "deadZone").text, App.s.buttonsRestDeadZone.arg("5.0"))
            compare(findChild(right, "figures").text, App.s.buttonsRest + " 0.0 %   " + App.s.buttonsMax + " 96.1 %   "
                    + App.s.buttonsNotFullTravel)
            verify(!findChild(right, "deadZone").visible)
            verifyInWindow(shown, shown.backButton)
            verifyNothingCut(shown.contentItem)
            if (!data.zh)
                compare(texts(shown.contentItem).filter(hasHan), [])
            mouseClick(shown.backButton)
            tryVerify(() => view.openedRun === null)
            mouseClick(findChild(view.contentItem, "historyKind_all"))
        }
    }
}
