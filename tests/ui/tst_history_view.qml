import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The history view over two report-rate runs made on the page (the page's holder writes each run
// as it completes): both listed newest first with their mean rates, compared side by side, a note
// kept, a delete only after its confirmation, and every text in the language in force.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PagePollRate { width: 900; height: 540 } }
    Component { id: viewComponent; HistoryView {} }
    Component { id: drawerComponent; KorvanDrawer {} }

    TestCase {
        name: "HistoryView"
        when: windowShown

        property PagePollRate page: null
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

        // A completed run of `count` intervals of `printed` ms as the sampler prints them.
        function run(count, printed) {
            page.provider.sampleCount = count
            page.provider.reset()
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
            compare(findChild(row(0), "historyHeadline").text, "500.000 Hz")
            compare(findChild(row(1), "historyHeadline").text, "1000.000 Hz")
            verify(!view.compareButton.enabled)

            mouseClick(findChild(row(0), "historyTick"))
            verify(!view.compareButton.enabled)
            mouseClick(findChild(row(1), "historyTick"))
            tryVerify(() => view.compareButton.enabled)
            mouseClick(view.compareButton)
            tryCompare(view.comparisonTable, "visible", true)
            waitForRendering(view.contentItem)
            const shown = texts(view.comparisonTable)
            // The older run first, then the newer, then newer minus older.
            for (const t of ["1000.000 Hz", "500.000 Hz", "-500.000 Hz", "+1.000 ms", App.s.historyDifference])
                verify(shown.indexOf(t) >= 0, t + " in " + JSON.stringify(shown))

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

            compare(findChild(row(0), "historyHeadline").text, "250.000 Hz")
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
            tryVerify(() => findChild(row(0), "historyHeadline").text === "125.000 Hz")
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
            for (const t of [App.s.history, App.s.historyDate, App.s.historyPad, App.s.historyKind,
                             App.s.historyResult, App.s.historyCompare, App.s.historyClose, App.s.pollRateTest])
                verify(shown.indexOf(t) >= 0, t + " in " + JSON.stringify(shown))
            verify(shown.indexOf(data.zh ? "记录" : "History") >= 0)
            if (!data.zh)
                compare(shown.filter(hasHan), [])
        }
    }
}
