import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The stick check page against the real input worker: the virtual pad's sticks are read through
// its game-controller mapping, a released stick is measured for drift and a stick turned along a
// circle for range and circularity.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PageStickCheck { width: 900; height: 540 } }

    TestCase {
        name: "StickCheckPage"
        when: windowShown

        property PageStickCheck page: null

        function init() {
            App.language.isZh = false
            circlesAwaited = circlesDone()
            page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
            // Pad A moves last, so it is the pad under test, and both its sticks rest at the
            // centre. A value equal to the one held makes no report, so each axis leaves the
            // centre first, by a movement.
            centreSticks()
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
            // A circle that a failed test left running would move the next test's stick.
            tryVerify(() => circlesDone() >= circlesAwaited, 20000)
        }

        // "circle_done" lines of the pads' log that the current test waits for.
        property int circlesAwaited: 0
        function circlesDone() {
            return TestSupport.padLog().filter(l => l === "circle_done").length
        }

        function centreSticks() {
            for (const axis of [0, 1, 2, 3])
                verify(TestSupport.setAxis(0, axis, 3000 + axis))
            tryVerify(() => page.provider.left.x > 0 && page.provider.right.y < 0, 10000)
            for (const axis of [0, 1, 2, 3])
                verify(TestSupport.setAxis(0, axis, 0))
            tryVerify(() => page.provider.left.x === 0 && page.provider.left.y === 0
                      && page.provider.right.x === 0 && page.provider.right.y === 0, 10000)
        }
        function text(panel, name) {
            return findChild(panel, name).text
        }

        // The virtual pad rests, then turns its left stick three and more times along a circle:
        // no drift, every sector, and a circularity error near 0.
        function test_releasedThenTurned() {
            const panel = page.leftPanel
            const stick = page.provider.left
            compare(panel.centreButton.text, "Begin")
            compare(text(panel, "meanValue"), "----")
            mouseClick(panel.centreButton)
            compare(stick.centreState, 1)
            compare(panel.centreButton.text, "Stop")
            compare(panel.verdict.text, "Measuring…")
            tryCompare(stick, "centreState", 2, 10000)
            compare(panel.verdict.text, "No drift")
            compare(text(panel, "meanValue"), "0.0 %")
            compare(text(panel, "maxValue"), "0.0 %")
            verify(stick.driftOk)

            mouseClick(panel.rangeButton)
            compare(stick.rangeState, 1)
            compare(text(panel, "errorValue"), "Incomplete")
            compare(text(panel, "sectorsValue"), "0/36")
            tryCompare(panel.plot, "coveredSectors", 0)
            // 30000 raw is 91.6 % of full scale; 360 reports a turn, 250 a second, four turns.
            verify(TestSupport.circle(0, 0, 1, 30000, 360, 4 * 360, 250))
            ++circlesAwaited
            // The page shows what the holder has, at the next frame. A report the busy machine
            // delays lands a little off the circle, so the error is near 0, not always 0.0.
            tryCompare(stick, "rangeState", 2, 20000)
            verify(stick.circularityError >= 0)
            verify(stick.circularityError < 0.5, "circularity error " + stick.circularityError)
            const error = stick.circularityError.toFixed(1) + " %"
            tryCompare(panel.rangeStatus, "text", error)
            compare(text(panel, "errorValue"), error)
            compare(text(panel, "sectorsValue"), "36/36")
            verify(stick.turns >= 3)
            fuzzyCompare(stick.maxX, 91.6, 0.2)
            fuzzyCompare(stick.minY, -91.6, 0.2)
            tryCompare(panel.plot, "outlineSectors", 36)
            compare(panel.plot.coveredSectors, 36)
            verify(panel.plot.tracePoints > 1)
            // The centre's figures stay as they were; the right stick measured nothing.
            compare(text(panel, "maxValue"), "0.0 %")
            compare(page.provider.right.rangeState, 0)
            compare(text(page.rightPanel, "errorValue"), "----")
        }

        // The right stick is read from the pad's right stick, and each stick's measurements are
        // its own; Reset empties them.
        function test_rightStickAndReset() {
            const panel = page.rightPanel
            const stick = page.provider.right
            mouseClick(panel.rangeButton)
            verify(TestSupport.setAxis(0, 3, -32768)) // right stick up, all the way
            tryVerify(() => text(panel, "yRangeValue") === "0.0 … 100.0 %", 10000)
            compare(text(panel, "xRangeValue"), "0.0 … 0.0 %")
            compare(text(panel, "sectorsValue"), "1/36")
            compare(stick.x, 0)
            compare(stick.y, 1)
            compare(page.provider.left.x, 0)
            compare(page.provider.left.rangeState, 0)
            tryCompare(panel.plot, "outlineSectors", 1)
            compare(panel.plot.coveredSectors, 1) // the coverage is what the counter counts

            mouseClick(panel.rangeButton)
            compare(stick.rangeState, 0)
            compare(panel.rangeButton.text, "Begin")
            compare(text(panel, "sectorsValue"), "----")
            compare(text(panel, "errorValue"), "----")
            tryCompare(panel.plot, "coveredSectors", 0)
            compare(panel.plot.outlineSectors, 0)
        }

        // A stick held off the centre during the window drifts; the limit is shown.
        function test_drift() {
            const panel = page.leftPanel
            verify(TestSupport.setAxis(0, 0, 3277)) // 10 %
            tryCompare(page.provider.left, "x", 3277 / 32767, 10000)
            mouseClick(panel.centreButton)
            tryCompare(page.provider.left, "centreState", 2, 10000)
            compare(text(panel, "meanValue"), "10.0 %")
            compare(text(panel, "maxValue"), "10.0 %")
            compare(text(panel, "limitValue"), "5.0 %")
            compare(panel.verdict.text, "Drifting")
            verify(Qt.colorEqual(panel.verdict.color, Style.error))
            mouseClick(panel.centreButton)
            compare(page.provider.left.centreState, 0)
            compare(panel.verdict.text, "")
            compare(text(panel, "meanValue"), "----")
        }

        // Moved left and right only: two sectors covered, no turn, and the measurement goes on.
        function test_leftAndRightOnly() {
            const panel = page.leftPanel
            const stick = page.provider.left
            mouseClick(panel.rangeButton)
            for (let i = 0; i < 20; ++i) {
                const x = i % 2 ? -32768 : 32767
                verify(TestSupport.setAxis(0, 0, x))
                tryCompare(stick, "x", x / 32767 < -1 ? -1 : x / 32767, 10000)
            }
            compare(stick.turns, 0)
            compare(text(panel, "turnsValue"), "0.0")
            compare(text(panel, "sectorsValue"), "2/36")
            tryCompare(panel.plot, "coveredSectors", 2)
            compare(stick.rangeState, 1)
        }

        // The page names the pad it measures.
        function test_namesThePad() {
            compare(page.padLabel.text, "Pad under test: Pad A")
            App.language.isZh = true
            compare(page.padLabel.text, "测试手柄：Pad A")
        }

        function test_languages() {
            const panel = page.leftPanel
            compare(text(panel, "title"), "Left stick")
            compare(text(page.rightPanel, "title"), "Right stick")
            compare(panel.centreButton.text, "Begin")
            App.language.isZh = true
            compare(text(panel, "title"), "左摇杆")
            compare(text(page.rightPanel, "title"), "右摇杆")
            compare(panel.centreButton.text, "开始")
            mouseClick(panel.rangeButton)
            compare(text(panel, "errorValue"), "未完成")
            compare(panel.rangeButton.text, "停止")
        }

        // Both panels lie inside the page, side by side, and their texts within them, in both
        // languages, while measuring.
        function test_fitsThePage_data() {
            return [{ tag: "en", zh: false }, { tag: "zh", zh: true }]
        }
        function test_fitsThePage(data) {
            App.language.isZh = data.zh
            page.provider.beginCentre(0)
            page.provider.beginRange(0)
            for (const panel of [page.leftPanel, page.rightPanel]) {
                const r = panel.mapToItem(page, 0, 0, panel.width, panel.height)
                verify(r.x >= 0 && r.x + r.width <= page.width, "x " + r.x + " width " + r.width)
                verify(r.y >= 0 && r.y + r.height <= page.height, "y " + r.y + " height " + r.height)
                const figures = findChild(panel, "figures")
                verify(figures.implicitWidth <= panel.width, "figures " + figures.implicitWidth)
            }
            const panel = page.leftPanel
            compare(panel.verdict.text, App.s.measuring)
            compare(panel.rangeStatus.text, App.s.measuring)
            for (const status of [panel.verdict, panel.rangeStatus])
                verify(status.implicitWidth <= status.width, status.text + " is " + status.implicitWidth + " wide")
        }
    }
}
