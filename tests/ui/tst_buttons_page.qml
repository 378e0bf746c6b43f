import QtQuick
import QtTest
import Padbench
import PadbenchTest

// The button check page against the real input worker: the virtual pad's buttons and triggers
// reach the drawing through its game-controller mapping, as events, so that a bounce is counted
// and flagged on its button; the checklist counts up to every button and both triggers; Reset
// clears it.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; PageButtons { width: 900; height: 540 } }

    TestCase {
        name: "ButtonsPage"
        when: windowShown

        property PageButtons page: null
        property int extraPad: -1

        function init() {
            App.language.isZh = false
            // Pad A moves last: it is the pad under test.
            verify(TestSupport.setAxis(0, 0, 5000))
            tryVerify(() => App.padUnderTest.lsX === 5000, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
            tryVerify(() => App.padUnderTest.lsX === 0, 10000)
            page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
        }

        // A pad a case attached goes with it, also when the case failed half way.
        function cleanup() {
            if (extraPad >= 0)
                TestSupport.detach(extraPad)
            extraPad = -1
        }

        function cap(button) {
            return findChild(page, "button" + button)
        }
        // Presses and releases a button, and waits until the page has the release.
        function tap(button) {
            verify(TestSupport.setButton(0, button, true))
            tryVerify(() => page.buttons[button].pressed, 5000)
            verify(TestSupport.setButton(0, button, false))
            tryVerify(() => !page.buttons[button].pressed, 5000)
        }

        // The virtual pad's 15 buttons and two triggers are what it has; no paddle, misc or
        // touchpad is drawn.
        function test_drawsWhatThePadHas() {
            compare(page.checkedText.text, "0 of 17 checked")
            for (let b = 0; b < 15; ++b)
                verify(cap(b).visible, "button " + b)
            for (const b of [15, 16, 17, 18, 19, 20])
                verify(!cap(b).visible, "button " + b)
            verify(findChild(cap(0), "toCheckMark").visible)
            verify(findChild(page, "leftTriggerBar").visible)
            verify(!findChild(page, "rawView").visible)
        }

        // Lit while pressed; checked after the release; a bounce flags its button.
        function test_pressReleaseAndBounce() {
            verify(TestSupport.setButton(0, 2, true))
            tryVerify(() => page.buttons[2].pressed, 5000)
            verify(Qt.colorEqual(findChild(cap(2), "face").color, Style.primary))
            verify(TestSupport.setButton(0, 2, false))
            tryCompare(page.checkedText, "text", "1 of 17 checked", 5000)
            verify(!findChild(cap(2), "toCheckMark").visible)
            verify(!findChild(cap(2), "chatterBadge").visible)

            // A bounce: the press again within the chatter window of the release, by the times the
            // input worker reads them. They come in consecutive reads, but a stall of this machine
            // between two reads can part them by more than the window (the rule itself is the
            // checklist's table test): then the bounce is pressed again, 100 ms later, so that a
            // new press never counts against the last release.
            for (let tries = 0; tries < 5 && page.buttons[3].chatter === 0; ++tries) {
                if (tries > 0)
                    wait(100)
                verify(TestSupport.bounce(0, 3, 1))
                verify(TestSupport.setButton(0, 3, false))
                tryCompare(page.checkedText, "text", "2 of 17 checked", 5000)
                tryVerify(() => !page.buttons[3].pressed, 5000)
            }
            compare(page.buttons[3].chatter, 1)
            verify(findChild(cap(3), "chatterBadge").visible)
            compare(page.chatterText.text, "Chatter (1 in all): Y ×1")
            compare(page.buttons[2].chatter, 0)
        }

        // Every button and both triggers pulled all the way and let go: all checked; Reset
        // clears the checklist and the chatter.
        function test_everyInputThenReset() {
            for (let b = 0; b < 15; ++b)
                tap(b)
            compare(page.provider.checkedCount, 15)
            for (const axis of [4, 5]) {
                verify(TestSupport.setAxis(0, axis, 32767))
                tryVerify(() => (axis === 4 ? page.provider.leftTrigger : page.provider.rightTrigger).full, 5000)
                verify(TestSupport.setAxis(0, axis, -32768))
            }
            tryCompare(page.checkedText, "text", "17 of 17 checked", 5000)
            compare(findChild(findChild(page, "leftTriggerBar"), "figures").text,
                    "At rest 0.0 %   Max 100.0 %   ✓ Full travel")
            compare(findChild(page, "hint").text, App.s.buttonsAllChecked)

            mouseClick(page.resetButton)
            compare(page.checkedText.text, "0 of 17 checked")
            compare(page.provider.chatterCount, 0)
            verify(!page.provider.leftTrigger.full)
        }

        // Pad A's sensors: on while the page shows, its readings live, the stated rate beside
        // the measured one; off once the page goes.
        function test_sensorsWhileShown() {
            tryCompare(findChild(page, "gyroText"), "text", "Gyro 28.6, -14.3, 0.0 °/s", 5000)
            compare(findChild(page, "accelText").text, "Accel 0.00, 9.81, 0.00 m/s²")
            verify(!findChild(page, "noSensors").visible)
            tryVerify(() => page.provider.sensors.gyroMeasured > 0, 5000)
            verify(findChild(page, "gyroRateText").text.startsWith("200 Hz stated, "))
            verify(findChild(page, "accelRateText").text.startsWith("200 Hz stated, "))
            const before = TestSupport.padLog().filter(l => l === "sensors 0 gyro 0").length
            page.destroy()
            page = null
            tryVerify(() => TestSupport.padLog().filter(l => l === "sensors 0 gyro 0").length === before + 1, 5000)
        }

        // A device SDL does not map: the page says it can only be checked as a plain joystick and
        // shows its raw buttons by number and its axes; a raw button lights while pressed.
        function test_unmappedDevice() {
            const index = TestSupport.attach("Plain Stick", false)
            verify(index >= 0)
            extraPad = index
            let value = 9000
            tryVerify(() => {
                value = -value // a movement each time, whenever the app has opened the device
                return TestSupport.setAxis(index, 0, value) && App.padUnderTest.name === "Plain Stick"
            }, 10000)
            tryVerify(() => !page.provider.mapped, 5000)
            verify(findChild(page, "rawView").visible)
            compare(findChild(page, "hint").text, App.s.buttonsUnmapped)
            verify(TestSupport.setButton(index, 3, true))
            tryVerify(() => page.buttons[3].pressed, 5000)
            verify(TestSupport.setButton(index, 3, false))
            tryVerify(() => !page.buttons[3].pressed, 5000)
            App.language.isZh = true
            compare(findChild(page, "hint").text, App.s.buttonsUnmapped)
            verify(!findChild(page, "hint").truncated)
            waitForRendering(page)
            verify(TestSupport.detach(index))
            extraPad = -1
            tryVerify(() => App.padUnderTest.gone, 10000)
        }
    }
}
