import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The rumble page against the real input worker: which motors the held trigger drives is read
// back from the virtual pads' rumble log.
Item {
    id: root
    width: 900
    height: 800

    readonly property int rest: -32768 // a trigger's raw value at rest

    Component { id: pageComponent; PageRumbleTest { width: 900; height: 540 } }

    TestCase {
        name: "RumblePage"
        when: windowShown

        property PageRumbleTest page: null
        property int logStart: 0

        function init() {
            App.language.isZh = false
            // Pad 0 moves: it is the pad under test, whose triggers the page shows.
            verify(TestSupport.setAxis(0, 0, 6000))
            tryCompare(App.padUnderTest, "slot", 0, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
            logStart = TestSupport.padLog().length
            page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
            setTriggers(0, 0)
            if (Notice.current)
                Notice.current.dismiss()
        }

        // Trigger travel of pad 0, as stored in the snapshot: 0 .. 65535. The pads are read
        // through their game-controller mapping, which reads an XInput trigger's byte b (travel
        // b × 257) exactly; the tests use such values.
        function setTriggers(left, right) {
            verify(TestSupport.setAxis(0, 4, rest + left))
            verify(TestSupport.setAxis(0, 5, rest + right))
        }
        function newLogLines() {
            return TestSupport.padLog().slice(logStart)
        }
        function waitForLogLine(line) {
            tryVerify(() => newLogLines().includes(line), 10000, line)
        }

        // Entering asks for the handle motors, "Trigger" for the trigger motors, leaving for none.
        function test_motorModes() {
            setTriggers(0, 78 * 257)
            waitForLogLine("rumble 0 0 20046")
            verify(!newLogLines().some(l => l.startsWith("rumble_triggers 0 0 20046")))
            verify(!page.motorGroup.motorView.triggersMarked)

            mouseClick(findChild(page.motorGroup, "motorTrigger"))
            verify(page.motorGroup.motorView.triggersMarked)
            setTriggers(0, 97 * 257)
            waitForLogLine("rumble_triggers 0 0 24929")

            mouseClick(findChild(page.motorGroup, "motorJoy"))
            verify(!page.motorGroup.motorView.triggersMarked)
            setTriggers(0, 101 * 257)
            waitForLogLine("rumble 0 0 25957")

            page.destroy()
            page = null
            wait(50) // gone, and its "none" sent
            setTriggers(0, 117 * 257)
            wait(300)
            verify(!newLogLines().some(l => l.endsWith(" 0 0 30069")), "no rumble once the page is gone")
        }

        function test_bars_data() {
            return [
                { tag: "rest", travel: 0, height: 0, label: "0.0 %" },
                { tag: "half", travel: 128 * 257, height: 350 * 128 * 257 / 65535, label: "50.2 %" },
                { tag: "full", travel: 65535, height: 350, label: "100.0 %" },
            ]
        }
        function test_bars(data) {
            // Off the rest position first, so every row sees a change.
            setTriggers(4 * 257, 4 * 257)
            tryCompare(page.provider, "leftTrigger", 4 * 257, 10000)
            setTriggers(data.travel, data.travel)
            tryCompare(page.provider, "leftTrigger", data.travel, 10000)
            tryCompare(page.provider, "rightTrigger", data.travel, 10000)
            for (const bar of [page.leftTrigger, page.rightTrigger]) {
                const fill = findChild(bar, "fill")
                fuzzyCompare(fill.height, data.height, 1e-6)
                compare(findChild(bar, "label").text, data.label)
                compare(bar.height, 350)
                compare(bar.width, 60)
            }
        }

        // The page names the pad whose triggers it shows and whose motors rumble.
        function test_namesThePad() {
            compare(page.motorGroup.padLabel.text, "Pad under test: Pad A")
            App.language.isZh = true
            compare(page.motorGroup.padLabel.text, "测试手柄：Pad A")
        }

        // The drawing marks the chosen motors, and every press brings the hint up again.
        function test_motorButtons() {
            tryVerify(() => Notice.current && Notice.current.text === "Pull the triggers to make the motors rumble.")
            const view = page.motorGroup.motorView
            verify(Qt.colorEqual(view.gripColor, Style.primary))
            verify(Qt.colorEqual(view.triggerColor, Style.primaryContainer))
            const joy = findChild(page.motorGroup, "motorJoy")
            const trigger = findChild(page.motorGroup, "motorTrigger")
            compare(joy.text, "Handle motors")
            compare(trigger.text, "Trigger motors")

            Notice.current.dismiss()
            mouseClick(trigger)
            verify(Qt.colorEqual(view.triggerColor, Style.primary))
            verify(Qt.colorEqual(view.gripColor, Style.primaryContainer))
            verify(Qt.colorEqual(trigger.background.color, Style.primary))
            verify(Qt.colorEqual(joy.background.color, Style.primaryContainer))
            tryVerify(() => Notice.current && Notice.current.opened && Notice.current.text === App.s.motorTooltips)

            const shown = Notice.current
            mouseClick(trigger) // the chosen one again: same mode, a fresh hint
            tryVerify(() => Notice.current !== shown && Notice.current.text === App.s.motorTooltips)

            App.language.isZh = true
            compare(joy.text, "手柄马达")
            compare(trigger.text, "扳机马达")
            tryVerify(() => Notice.current.text === "按压扳机以触发马达震动。")
        }
    }
}
