import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The report-rate page against the real sampler: the child runs on its own virtual pad, whose left
// stick the shim moves 500 times a second.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PagePollRate { width: 900; height: 540 } }

    TestCase {
        name: "PollRatePage"
        when: windowShown

        property PagePollRate page: null
        property int extraPad: -1

        function initTestCase() {
            // The sampler's own pad; the test's pads and their log stay this process's own.
            TestSupport.setEnv("PADSHIM_PADS", "Probe Pad")
            TestSupport.setEnv("PADSHIM_RATE", "500")
            TestSupport.setEnv("PADSHIM_AXES", "0")
            TestSupport.setEnv("PADSHIM_START_MS", "300")
            TestSupport.setEnv("PADSHIM_LOG", "")
        }
        function init() {
            App.language.isZh = false
            page = createTemporaryObject(pageComponent, root)
            // The sampler has pads of its own here (PADSHIM_PADS above), not this process's: it
            // measures the first of them that moves, as when the app names no pad.
            page.provider.padIdentity = ""
            // A pad under test with a motion sensor (here Pad A) is timed at rest by default; the
            // cases here time stick movement unless they say otherwise.
            compare(page.provider.method, App.padUnderTest.hasSensor ? "sensor" : "stick")
            page.provider.method = "stick"
            waitForRendering(page)
        }
        function cleanup() {
            if (Notice.current)
                Notice.current.dismiss()
            page.destroy()
            page = null
            // No sampler outlives its page.
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)
            TestSupport.setEnv("PADSHIM_PADS", "Probe Pad")
            // A pad a case attached goes with it, also when the case failed half way.
            if (extraPad >= 0)
                TestSupport.detach(extraPad)
            extraPad = -1
        }

        function rowText(row, name) {
            const item = page.durationList.view.itemAtIndex(row)
            verify(item, "row " + row + " is built")
            return findChild(item, name)
        }
        function pressBegin() {
            mouseClick(page.beginButton)
        }

        function test_idle() {
            compare(page.beginButton.text, "Begin")
            compare(page.durationList.view.count, 1000)
            compare(rowText(0, "number").text, "1")
            compare(rowText(0, "duration").text, "----")
            compare(page.resultCard.provider.outliersText, "----")
            for (const name of ["maxCard", "minCard", "avgCard", "rateCard"])
                compare(findChild(page.resultCard, name).value, "----")
            compare(findChild(page.samplesBtn, "samples1000").selected, 1000)
        }

        // The page names the pad it measures, above the drawing, in either language.
        function test_namesThePad() {
            verify(App.padUnderTest.name !== "")
            compare(page.padLabel.text, "Pad under test: " + App.padUnderTest.name)
            verify(!page.padLabel.truncated)
            App.language.isZh = true
            compare(page.padLabel.text, "测试手柄：" + App.padUnderTest.name)
        }

        // Begin → the rows fill and the view follows the latest one → the run completes with all
        // figures and the notice; Reset empties the list again.
        function test_fullRun() {
            pressBegin()
            compare(page.beginButton.text, "Stop")
            const view = page.durationList.view
            tryVerify(() => page.provider.receivedCount > 40, 20000)
            tryVerify(() => view.contentY > 0)
            verify(findChild(page.resultCard, "maxCard").value.endsWith(" ms"))

            tryCompare(page.provider, "complete", true, 30000)
            // The last row is the bottom row of the view.
            tryCompare(view, "contentY", 1000 * 30 - 300)
            waitForRendering(view)
            compare(rowText(999, "number").text, "1000")
            verify(/^\d+\.\d{3}$/.test(rowText(999, "duration").text))
            verify(/^\d+\/1000$/.test(page.provider.outliersText))
            for (const name of ["maxCard", "minCard", "avgCard"])
                verify(findChild(page.resultCard, name).value.endsWith(" ms"), name)
            verify(findChild(page.resultCard, "rateCard").value.endsWith(" Hz"))
            tryVerify(() => Notice.current && Notice.current.text === App.s.alreadyGenerateDataToList)
            // The sampler ends by itself after its last line.
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)
            compare(page.beginButton.text, "Reset")

            pressBegin()
            compare(page.beginButton.text, "Begin")
            compare(page.provider.receivedCount, 0)
            waitForRendering(view)
            compare(view.contentY, view.originY)
            compare(rowText(0, "duration").text, "----")
            compare(findChild(page.resultCard, "maxCard").value, "----")
        }

        // Fed directly: 999 intervals of 1 ms and one of 30 ms (as the sampler prints them, times
        // 0.975); only that row is marked, and only once the sampler has said the run is done.
        function test_outlierMarks() {
            App.language.isZh = true
            for (let i = 0; i < 1000; ++i) {
                page.provider.listData("|" + i + "|" + (i === 995 ? "29.250000" : "0.975000"))
                if (i === 999) {
                    // The view follows the run on its own beat (30 a second), not at once.
                    tryVerify(() => page.durationList.view.itemAtIndex(995) !== null)
                    waitForRendering(page.durationList.view)
                    verify(!rowText(995, "outlierMark").visible)
                }
            }
            page.provider.listData("exit|0")
            waitForRendering(page.durationList.view)
            const mark = rowText(995, "outlierMark")
            verify(mark.visible)
            compare(mark.text, "异常值")
            // In the theme's error colour (pure red reads too faintly on the light surfaces).
            verify(Qt.colorEqual(mark.color, Style.error))
            verify(!rowText(994, "outlierMark").visible)
            compare(rowText(995, "duration").text, "30.000")
            compare(page.provider.outliersText, "1/1000")
            tryVerify(() => Notice.current && Notice.current.text === "已生成数据到列表，请重置以再次测试。")
            App.language.isZh = false
            tryVerify(() => Notice.current && Notice.current.text === App.s.alreadyGenerateDataToList
                      && Notice.current.text.startsWith("All samples are in the list"))
        }

        // Choosing another count during a run stops it: 2000 empty rows and Begin again.
        function test_sampleCountDuringRun() {
            pressBegin()
            tryVerify(() => page.provider.receivedCount > 10, 20000)
            mouseClick(findChild(page.samplesBtn, "samples2000"))
            compare(page.beginButton.text, "Begin")
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)
            const view = page.durationList.view
            compare(view.count, 2000)
            waitForRendering(view)
            for (let row = 0; row < 10; ++row)
                compare(rowText(row, "duration").text, "----")
            view.positionViewAtEnd()
            waitForRendering(view)
            compare(rowText(1999, "number").text, "2000")
            compare(rowText(1999, "duration").text, "----")
            compare(findChild(page.samplesBtn, "samples2000").selected, 2000)
        }

        // Begin with no controller: the notice says so, the button reads Begin again, no sampler
        // is left. Then a sampler killed mid-run: the rows stay, the notice says the test stopped,
        // and the next Begin starts over on an empty list.
        function test_runsThatCannotGoOn() {
            TestSupport.setEnv("PADSHIM_PADS", ",")
            pressBegin()
            compare(page.beginButton.text, "Stop")
            tryVerify(() => Notice.current && Notice.current.text === App.s.noControllerFound, 20000)
            compare(Notice.current.text, "No controller found. Connect a controller, then press Begin again.")
            compare(page.beginButton.text, "Begin")
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)

            TestSupport.setEnv("PADSHIM_PADS", "Plain Stick:joy")
            pressBegin()
            tryVerify(() => Notice.current && Notice.current.text === App.s.controllerNotUsable, 20000)
            compare(page.beginButton.text, "Begin")

            TestSupport.setEnv("PADSHIM_PADS", "Probe Pad")
            TestSupport.setEnv("PADSHIM_RATE", "50") // slow: the run must not end before the kill
            pressBegin()
            TestSupport.setEnv("PADSHIM_RATE", "500")
            tryVerify(() => page.provider.receivedCount > 20, 20000)
            verify(TestSupport.killSamplers() === 1)
            tryVerify(() => Notice.current && Notice.current.text === App.s.samplerCrashed, 20000)
            compare(page.beginButton.text, "Begin")
            const kept = page.provider.receivedCount
            verify(kept > 20 && kept < 1000)
            tryVerify(() => page.durationList.view.itemAtIndex(kept - 1) !== null)
            waitForRendering(page.durationList.view)
            verify(/^\d+\.\d{3}$/.test(rowText(kept - 1, "duration").text))
            verify(findChild(page.resultCard, "maxCard").value.endsWith(" ms"))

            pressBegin()
            compare(page.beginButton.text, "Stop")
            compare(page.provider.receivedCount, 0)
            waitForRendering(page.durationList.view)
            compare(rowText(0, "duration").text, "----")

            // Stop: the run ends where it is, its rows stay, no notice, and Begin starts over.
            TestSupport.setEnv("PADSHIM_RATE", "50")
            tryVerify(() => page.provider.receivedCount > 5, 20000)
            const notice = Notice.current
            pressBegin()
            compare(page.beginButton.text, "Begin")
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)
            const stopped = page.provider.receivedCount
            verify(stopped > 5 && stopped < 1000)
            wait(200)
            compare(page.provider.receivedCount, stopped)
            compare(Notice.current, notice)
            TestSupport.setEnv("PADSHIM_RATE", "500")
        }

        // A page with the test screen's holder: a finished run is still there when the page comes
        // back; a running one is stopped on leave, its rows kept, and the page says so.
        function test_holderOutlivesThePage() {
            const holder = App.createPollrate(root)
            holder.padIdentity = "" // the sampler's own pads, as in init()
            holder.sampleCount = 20
            holder.reset()
            let shown = createTemporaryObject(pageComponent, root, { holder: holder })
            compare(shown.provider, holder)
            for (let i = 0; i < 20; ++i)
                holder.listData("|" + i + "|0.975000")
            holder.listData("exit|0")
            shown.destroy()
            wait(50) // the old page goes (and leaves its holder) before the next comes
            shown = createTemporaryObject(pageComponent, root, { holder: holder })
            waitForRendering(shown)
            verify(holder.complete)
            // The list shows the run's last rows again, as when it ended.
            const view = shown.durationList.view
            tryCompare(view, "contentY", view.originY + 20 * shown.durationList.rowHeight - view.height)
            compare(findChild(shown.resultCard, "rateCard").value, "1000.000 Hz")
            compare(findChild(shown.resultCard, "quoteRate").text, App.s.quoteRate)
            shown.destroy()
            wait(50) // the old page goes (and leaves its holder) before the next comes

            holder.reset()
            holder.sampleCount = 1000
            holder.reset()
            TestSupport.setEnv("PADSHIM_RATE", "50")
            shown = createTemporaryObject(pageComponent, root, { holder: holder })
            mouseClick(shown.beginButton)
            TestSupport.setEnv("PADSHIM_RATE", "500")
            tryVerify(() => holder.samplesIn > 5, 20000)
            shown.destroy()
            wait(50) // the old page goes (and leaves its holder) before the next comes
            tryVerify(() => TestSupport.samplerChildren() === 0, 5000)
            const kept = holder.samplesIn
            verify(kept > 5 && kept < 1000)
            verify(!holder.btnReset)
            shown = createTemporaryObject(pageComponent, root, { holder: holder })
            tryVerify(() => Notice.current && Notice.current.text === App.s.runStoppedOnLeave, 5000)
            compare(Notice.current.text, "The run was stopped when you left the page. The samples so far are kept.")
            compare(holder.samplesIn, kept)
            compare(shown.beginButton.text, "Begin")
            shown.destroy()
            wait(50) // the old page goes (and leaves its holder) before the next comes
        }

        // A pad with a motion sensor, lying still: the page offers both methods; at rest it shows what
        // to do instead of the stick, and a run completes without any movement, timed on both clocks.
        function test_sensorMethod() {
            // Pad A, this process's pad with a motion sensor, moves: it is the pad under test.
            App.padUnderTest.follow()
            verify(TestSupport.setAxis(0, 0, 7000))
            tryCompare(App.padUnderTest, "slot", 0, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
            verify(App.padUnderTest.hasSensor)
            // The sampler has its own pads here: it measures the first one with a sensor.
            page.provider.padIdentity = ""
            TestSupport.setEnv("PADSHIM_START_MS", "600000") // the sampler's pad never moves its stick
            TestSupport.setEnv("PADSHIM_SENSOR_RATE", "500")
            verify(page.methodRow.visible)
            const atRest = findChild(page.methodRow, "method_sensor")
            mouseClick(atRest)
            compare(page.provider.method, "sensor")
            compare(atRest.selected, "sensor")
            verify(page.sensorInstruction.visible)
            pressBegin()
            tryCompare(page.provider, "complete", true, 30000)
            TestSupport.setEnv("PADSHIM_START_MS", "300")
            compare(page.provider.runMethod, "sensor")
            const d = page.provider.distribution
            verify(d.sensorRun)
            verify(d.clocksText.startsWith("Pad's clock 500.0 Hz"), d.clocksText)
            verify(d.clocksVerdict !== "")
            // Back to the stick: the drawing returns, and the record is emptied for the next run.
            mouseClick(findChild(page.methodRow, "method_stick"))
            compare(page.provider.method, "stick")
            verify(!page.sensorInstruction.visible)
            compare(page.provider.receivedCount, 0)
            App.language.isZh = true
            for (const name of ["method_stick", "method_sensor"]) {
                const label = findChild(findChild(page.methodRow, name), "optionLabel")
                verify(!label.truncated && label.lineCount <= 2, name)
            }
        }

        // A DualSense whose motion sensor SDL cannot read (opened through evdev, no hidraw access):
        // the page says why in the notice bar and offers only stick movement.
        function test_sensorOutOfReach() {
            TestSupport.setEnv("PADSHIM_HIDRAW_DENIED", "DualSense on evdev")
            const index = TestSupport.attach("DualSense on evdev")
            TestSupport.setEnv("PADSHIM_HIDRAW_DENIED", "")
            verify(index >= 0)
            extraPad = index
            App.padUnderTest.follow()
            let value = 9000
            tryVerify(() => {
                value = -value // a movement each time, whenever the app has opened the pad
                return TestSupport.setAxis(index, 0, value) && App.padUnderTest.name === "DualSense on evdev"
            }, 10000, "the new pad is the pad under test: " + App.padUnderTest.name)
            verify(App.padUnderTest.sensorUnreachable)
            verify(!App.padUnderTest.hasSensor)
            tryVerify(() => Notice.current && Notice.current.text === App.s.sensorUnreachable, 5000)
            verify(!page.methodRow.visible)
            compare(page.provider.method, "stick")
            verify(TestSupport.detach(index))
            extraPad = -1
            tryVerify(() => App.padUnderTest.gone, 10000)
            // Pad A is the pad under test again for what follows.
            tryVerify(() => {
                value = -value
                return TestSupport.setAxis(0, 0, value / 2) && App.padUnderTest.slot === 0
            }, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
        }

        // A pad that does not move: after the wait the list says what to do; the first samples
        // take the instruction away. (The pad starts moving only long after Begin.)
        function test_stillPad() {
            TestSupport.setEnv("PADSHIM_START_MS", "4000")
            pressBegin()
            TestSupport.setEnv("PADSHIM_START_MS", "300")
            const notice = findChild(page.durationList, "stillPadNotice")
            verify(!notice.visible)
            tryVerify(() => notice.visible, 20000)
            tryVerify(() => page.provider.samplesIn > 0, 20000)
            verify(!notice.visible)
        }

        // Leaving the page mid-run kills its sampler (checked by cleanup()).
        function test_leavingKillsTheSampler() {
            // Slowly enough that the run cannot end by itself while a busy machine catches up.
            TestSupport.setEnv("PADSHIM_RATE", "50")
            pressBegin()
            TestSupport.setEnv("PADSHIM_RATE", "500")
            tryVerify(() => page.provider.receivedCount > 10, 20000)
            compare(TestSupport.samplerChildren(), 1)
        }
    }
}
