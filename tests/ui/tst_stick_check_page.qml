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

        // The shim's stick models and motions (tests/support/pad_model.h): "<kind>_done" lines of
        // the pads' log, and one motion after the other.
        function motionsDone(kind) {
            return TestSupport.padLog().filter(l => l === kind + "_done").length
        }
        function play(kind, start) {
            const before = motionsDone(kind)
            verify(start(), "the shim took the " + kind)
            tryVerify(() => motionsDone(kind) > before, 30000, kind + " done")
        }
        // SDL's millisecond at which each value of the last motion of this kind was taken, in
        // order (the shim's "<kind>_times" line). A busy machine stretches a motion; the timed
        // figures are checked against the times it really had.
        function motionTimes(kind) {
            const lines = TestSupport.padLog().filter(l => l.startsWith(kind + "_times "))
            verify(lines.length > 0, "no " + kind + " times")
            const times = lines[lines.length - 1].split(" ").slice(1).map(Number)
            verify(times.every(t => t > 0), "a value of the " + kind + " was not taken: " + times)
            return times
        }
        function cleanupModels() {
            for (const side of [0, 1]) {
                TestSupport.stickModel(0, side, "")
                TestSupport.triggerModel(0, side, "")
            }
        }

        // The guided dead-zone pushes through the shim's models: the left stick has a round dead
        // zone of 10 % of its travel, full scale from 85 % on, in steps of 256 raw; the right one a
        // square dead zone of 6 % whose output starts at 15 %. Each figure comes within one step
        // (256 raw, 0.78 %) of the model's; a push too fast is asked for again.
        // The share at full scale is one of time: from the tick that leaves 0 to letting go (the
        // first swing after the last tick), the time from the first tick at full scale on. Pushed
        // in 128 ticks, a model leaves 0 at tick ceil(128 dz) and is at full scale from tick
        // ceil(128 outer) on; the times are those the push had, so a stall of the machine, which
        // stretches a tick, moves the expected share with the measured one.
        function fullScaleShare(times, ticks, deadZone, outer) {
            const leave = times[Math.ceil(ticks * deadZone) - 1]
            const full = times[Math.ceil(ticks * outer) - 1]
            const letGo = times[ticks]
            return 100 * (letGo - full) / (letGo - leave)
        }
        function test_deadZones() {
            verify(TestSupport.stickModel(0, 0, "dz=0.1,outer=0.85,q=256"))
            verify(TestSupport.stickModel(0, 1, "dz=0.06,square,land=0.15,q=256"))
            mouseClick(findChild(page.sectionBar, "section1"))
            compare(page.section, 1)
            tryVerify(() => page.deadZonePanels.visible)
            const left = page.deadZonePanels.leftStick
            const right = page.deadZonePanels.rightStick
            const stepRaw = 256
            mouseClick(left.header.button)
            mouseClick(right.header.button)
            compare(left.deadZone.state, 1)
            compare(left.header.button.text, "Reset")
            compare(left.header.instructionText.text, "Push right, slowly to the edge, then let go (1 of 8).")
            tryCompare(left.plot, "guideDirection", 0)

            // Five ticks to the edge: each report moves 20 %.
            play("push", () => TestSupport.push(0, 0, 0, 5, 100))
            tryCompare(left.deadZone, "retry", 1)
            // The holder's figures are read as they are; the page shows them at the next frame.
            tryCompare(left.header.retryLine, "text", App.s.deadZoneTooFast)
            compare(left.header.retryLine.Accessible.role, Accessible.AlertMessage)
            compare(left.deadZone.step, 0)

            const order = [0, 4, 2, 6, 1, 3, 5, 7]
            // The share at full scale each push of each stick should give, by direction.
            const shares = [[], []]
            for (let i = 0; i < 8; ++i) {
                const d = order[i]
                for (const stick of [0, 1]) {
                    const holder = stick === 0 ? left.deadZone : right.deadZone
                    compare(holder.direction, d)
                    play("push", () => TestSupport.push(0, stick, 45 * d, 128, 100))
                    shares[stick][d] = stick === 0 ? fullScaleShare(motionTimes("push"), 128, 0.1, 0.85)
                                                   : fullScaleShare(motionTimes("push"), 128, 0.06, 1)
                    tryVerify(() => holder.step === i + 1, 10000,
                              "push " + d + " of stick " + stick + " counted (retry " + holder.retry + ", state "
                              + holder.state + ", phase " + holder.phase + ", step " + holder.step + ")")
                    compare(holder.retry, 0)
                }
            }
            tryCompare(left.deadZone, "state", 2)
            tryCompare(right.deadZone, "state", 2)
            const axisRows = [0, 2, 4, 6]
            for (const d of axisRows) {
                const l = left.rows[d]
                const r = right.rows[d]
                verify(Math.abs(l.deadZoneRaw - 3277) <= stepRaw, "left " + d + " leaves at " + l.deadZoneRaw)
                verify(Math.abs(r.deadZoneRaw - 4915) <= stepRaw, "right " + d + " leaves at " + r.deadZoneRaw)
                verify(l.jump && r.jump)
                // The left stick is at full scale for the last 15 % of the travel, about 0.15 / 0.9
                // of its push after the leave; the right one for its last tick alone. Each within
                // 1 % of what the push's times give (SDL's whole milliseconds, the page's placing).
                verify(Math.abs(l.saturated - shares[0][d]) <= 1.0,
                       "left " + d + " at full scale " + l.saturated + ", expected " + shares[0][d])
                verify(Math.abs(r.saturated - shares[1][d]) <= 1.0,
                       "right " + d + " at full scale " + r.saturated + ", expected " + shares[1][d])
            }
            compare(left.deadZone.shape, 2)
            compare(right.deadZone.shape, 3)
            tryCompare(left.plot, "leavePoints", 8)
            compare(left.plot.guideDirection, -1)
            // The holder's figures are read as they are; the page shows them at the next frame,
            // and the right stick's last push may have ended after the last one drawn.
            tryVerify(() => left.header.statusText.text.indexOf("Round") === 0, 5000, left.header.statusText.text)
            tryVerify(() => right.shapeLine.value.indexOf("square") === 0, 5000, right.shapeLine.value)
            compare(right.header.statusText.text, "Square")
            // Each row is read out whole.
            const row = findChild(left.table, "direction0")
            verify(row.Accessible.name.indexOf("Right: leaves 0 at ") === 0, row.Accessible.name)
            verify(row.Accessible.name.indexOf("jump") > 0)
            compare(findChild(row, "leaves").text, left.leavesText(left.rows[0]))
            App.language.isZh = true
            compare(findChild(row, "leaves").text.length > 0, true)
            verify(findChild(left.table, "direction0").Accessible.name.indexOf("向右") === 0)
            App.language.isZh = false

            mouseClick(left.header.button)
            compare(left.deadZone.state, 0)
            tryCompare(left.plot, "leavePoints", 0)
            cleanupModels()
        }

        // Snapback through the shim's model: held to the right and let go, the stick swings 0.4 on
        // its way back, then 30 % past the centre, 15 % back, 7.5 %, 3.75 % … 40 ms a swing: an
        // overshoot of 30 %, within the drift limit from the fifth report after the hold on (about
        // 160 ms after letting go), and input the other way twice (about 40 ms each). The times
        // are checked against those the swings really had (a stall of the machine stretches one),
        // within 10 ms: the page places each report at SDL's stamp plus the smallest delivery delay
        // seen so far, which a few reports into a page can still shrink by a few milliseconds,
        // while a swing counted wrong is 40 ms off.
        function test_snapback() {
            verify(TestSupport.stickModel(0, 0, "snap=0.3,snapms=40,q=256"))
            mouseClick(findChild(page.sectionBar, "section2"))
            const panel = page.snapbackPanels.leftStick
            mouseClick(panel.header.button)
            compare(panel.snapback.phase, 1)
            compare(panel.header.instructionText.text, App.s.snapbackHold)
            play("release", () => TestSupport.release(0, 0, 0, 300))
            // The hold, then 0.4 (let go), -0.3, 0.15, -0.075, 0.0375 (calm), -0.01875, 0.
            const t = motionTimes("release")
            compare(t.length, 8)
            const settle = t[5] - t[1]
            const opposite = t[3] - t[2] + t[5] - t[4]
            tryCompare(panel.snapback, "state", 2, 10000)
            tryVerify(() => panel.overshootText !== Style.noFigure)
            verify(Math.abs(panel.snapback.overshoot - 30) <= 0.8, "overshoot " + panel.snapback.overshoot)
            verify(Math.abs(panel.snapback.settleMs - settle) <= 10,
                   "settle " + panel.snapback.settleMs + " ms, the swings' times give " + settle + " (" + t + ")")
            verify(panel.snapback.oppositeInput)
            verify(Math.abs(panel.snapback.oppositeMs - opposite) <= 10,
                   "opposite " + panel.snapback.oppositeMs + " ms, the swings' times give " + opposite + " (" + t + ")")
            compare(findChild(panel, "overshoot").Accessible.name, "Overshoot: " + panel.overshootText)
            compare(findChild(panel, "opposite").value, "yes, " + panel.snapback.oppositeMs + " ms")
            compare(Math.round(panel.snapback.heldDegrees), 0)
            compare(page.snapbackPanels.rightStick.snapback.state, 0)
            cleanupModels()
        }

        // Both triggers' resolution through the shim's model: 256 steps on the left, 64 and a dead
        // zone over the first tenth of the travel on the right.
        function test_triggerResolution() {
            verify(TestSupport.triggerModel(0, 0, "steps=256"))
            verify(TestSupport.triggerModel(0, 1, "steps=64,dz=0.1"))
            mouseClick(findChild(page.sectionBar, "section3"))
            const left = page.triggerPanels.leftTrigger
            const right = page.triggerPanels.rightTrigger
            compare(findChild(page, "sdlNote").text, App.s.triggerSdlNote)
            mouseClick(left.header.button)
            mouseClick(right.header.button)
            compare(right.trigger.phase, 2)
            play("pull", () => TestSupport.pull(0, 0, 160, 100))
            play("pull", () => TestSupport.pull(0, 1, 160, 100))
            tryCompare(left.trigger, "state", 2, 10000)
            tryCompare(right.trigger, "state", 2, 10000)
            compare(left.trigger.distinct, 256)
            compare(left.trigger.levels, 256)
            // The page shows the figures at the next frame.
            tryCompare(left, "bitsText", "8.0")
            // Steps 6 to 63 and the rest; the first at 6 / 63 = 9.5 % (the model's 10 % less than
            // one step, 1.6 %).
            compare(right.trigger.distinct, 59)
            compare(right.trigger.levels, 64)
            tryCompare(right, "bitsText", "6.0")
            verify(Math.abs(right.trigger.travel - 10) <= 100 / 63, "travel " + right.trigger.travel)
            compare(right.trigger.rest, 0)
            compare(right.trigger.max, 100)
            compare(findChild(right, "bits").Accessible.name, "Effective bits: 6.0")
            compare(findChild(right, "levels").value, "64 (step 1040)")
            cleanupModels()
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
