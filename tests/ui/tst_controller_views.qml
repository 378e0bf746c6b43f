import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The controller list and the live stick dot, fed by the real input worker from virtual pads
// "Pad A", "PS5 DualSense Wireless Controller" and one with a name too long for any card.
Item {
    id: root
    width: 900
    height: 800

    readonly property string ps5: "PS5 DualSense Wireless Controller"
    readonly property string overlong: "Extraordinarily Long Virtual Controller Name Beyond Two Lines"

    Component { id: listComponent; JoystickNameList {} }
    Component { id: stickComponent; LeftStickPaint {} }

    TestCase {
        name: "ControllerViews"
        when: windowShown

        function init() {
            App.language.isZh = true
        }
        function cleanup() {
            App.padUnderTest.follow()
        }

        function cards(list) {
            return [0, 1, 2, 3].map(i => findChild(list, "nameCard" + i))
        }
        // Pad 0 moves: it is the pad under test again.
        function movePadA() {
            verify(TestSupport.setAxis(0, 0, 7000))
            tryCompare(App.padUnderTest, "slot", 0, 10000)
            verify(TestSupport.setAxis(0, 0, 0))
        }

        // A list made long after the worker's start-up (after a login, say) names the pads at
        // once, though none has moved since: whole, on two lines where one is not enough; only a
        // name too long for two lines is cut and shown whole on hovering.
        function test_listShowsThePadsInTheirSlots() {
            // One list to see that the worker has named the pads.
            const first = createTemporaryObject(listComponent, root)
            tryCompare(findChild(first, "nameCard0"), "shownName", "Pad A", 10000)
            first.destroy()

            const list = createTemporaryObject(listComponent, root)
            const c = cards(list)
            compare(c.map(x => x.title), ["手柄1", "手柄2", "手柄3", "手柄4"])
            compare(c.map(x => x.shownName), ["Pad A", ps5, overlong, "暂未接入"])
            waitForRendering(list)
            for (const i of [0, 1, 3])
                verify(!c[i].nameTruncated, c[i].shownName + " is cut")
            verify(c[2].nameTruncated)
            const name1 = findChild(c[1], "cardName")
            compare(name1.lineCount, 2)

            App.language.isZh = false
            compare(c.map(x => x.title), ["Controller 1", "Controller 2", "Controller 3", "Controller 4"])
            compare(c[3].shownName, "Not connected")
            waitForRendering(list)
            verify(!c[3].nameTruncated)
            verify(!c[1].nameTruncated)

            // The whole name in the tooltip of the cut card, and none for a whole one.
            mouseMove(c[1], c[1].width / 2, c[1].height / 2)
            wait(700)
            verify(!c[1].nameTip.visible)
            mouseMove(c[2], c[2].width / 2, c[2].height / 2)
            tryCompare(c[2], "hovered", true)
            tryCompare(c[2].nameTip, "visible", true, 5000)
            compare(c[2].nameTip.text, overlong)
            // Below the card, clear of the navigation buttons above it.
            verify(c[2].nameTip.y >= c[2].height)
        }

        // The pad under test is marked; a click on a card, or Space on it, makes its pad the one.
        function test_markAndPick() {
            const list = createTemporaryObject(listComponent, root)
            const c = cards(list)
            movePadA()
            tryVerify(() => c[0].inTest)
            verify(!c[1].inTest && !c[2].inTest && !c[3].inTest)
            compare(findChild(c[0], "cardBadge").visible, true)
            compare(findChild(c[1], "cardBadge").visible, false)
            verify(!c[3].enabled) // an empty slot cannot be picked

            mouseClick(c[1])
            verify(App.padUnderTest.picked)
            compare(App.padUnderTest.instanceId, c[1].instanceId)
            compare(App.padUnderTest.name, ps5)
            verify(c[1].inTest && !c[0].inTest)
            // Pad A moving changes nothing now.
            verify(TestSupport.setAxis(0, 0, 9000))
            wait(200)
            verify(c[1].inTest)
            verify(TestSupport.setAxis(0, 0, 0))

            c[2].forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(c[2].inTest && !c[1].inTest)
            compare(App.padUnderTest.name, overlong)
        }

        // The picked pad unplugged: its card says so, and so does the drawing of the live stick;
        // plugged in again, it is the pad under test again.
        function test_unpluggedPadUnderTest() {
            const list = createTemporaryObject(listComponent, root)
            const stick = createTemporaryObject(stickComponent, root, { y: 400 })
            const c = cards(list)
            tryVerify(() => c[2].instanceId >= 0, 10000)
            mouseClick(c[2])
            verify(c[2].inTest)
            verify(!stick.view.goneLabel.visible)

            verify(TestSupport.detach(2))
            tryVerify(() => App.padUnderTest.gone, 10000)
            verify(!App.padUnderTest.present)
            compare(App.padUnderTest.name, overlong)
            tryVerify(() => c[2].gone)
            compare(c[2].shownName, overlong)
            compare(findChild(c[2], "cardBadge").visible, true)
            App.language.isZh = false
            compare(c[2].badge, "Unplugged")
            verify(!c[2].inTest)
            verify(stick.view.goneLabel.visible)

            // The shim gives a new pad a GUID of its own: to the app another pad, not the one that
            // went (its return is the holder's test). A click makes it the pad under test.
            verify(TestSupport.attach(overlong) >= 0)
            tryVerify(() => c[2].instanceId >= 0 && !c[2].gone, 10000)
            verify(App.padUnderTest.gone)
            mouseClick(c[2])
            verify(App.padUnderTest.present)
            verify(c[2].inTest)
            verify(!stick.view.goneLabel.visible)
        }

        // The list fits the 900-wide window in both languages, its cards side by side, each badge
        // within its card.
        function test_fitsTheWindow_data() {
            return [{ tag: "zh", zh: true }, { tag: "en", zh: false }]
        }
        function test_fitsTheWindow(data) {
            App.language.isZh = data.zh
            const list = createTemporaryObject(listComponent, root)
            const c = cards(list)
            movePadA()
            waitForRendering(list)
            let right = 0
            for (const card of c) {
                const r = card.mapToItem(root, 0, 0, card.width, card.height)
                verify(r.x >= right, card.title + " starts at " + r.x)
                verify(r.x + r.width <= root.width, card.title + " ends at " + (r.x + r.width))
                right = r.x + r.width
                const name = findChild(card, "cardName")
                verify(name.y + name.height <= card.height, card.title + ": name ends at " + (name.y + name.height))
            }
            const badge = findChild(c[0], "cardBadge")
            const b = badge.mapToItem(c[0], 0, 0, badge.width, badge.height)
            verify(b.x >= 0 && b.x + b.width <= c[0].width, "badge at " + b.x + " width " + b.width)
        }

        function test_dotFollowsTheStick_data() {
            return [
                { tag: "right", x: 32767, y: 0, cx: 231.767, cy: 270.33 },
                { tag: "up left", x: -32768, y: -32768, cx: 166.232, cy: 237.562 },
                { tag: "rest", x: 0, y: 0, cx: 199, cy: 270.33 },
            ]
        }
        function test_dotFollowsTheStick(data) {
            const stick = createTemporaryObject(stickComponent, root)
            const dot = stick.view.dot
            const circle = findChild(dot, "dot")
            // Leave the rest position first, so every row sees a real movement.
            verify(TestSupport.setAxis(0, 0, 5000))
            verify(TestSupport.setAxis(0, 1, 5000))
            tryCompare(stick.provider, "lsX", 5000, 10000)
            verify(TestSupport.setAxis(0, 0, data.x))
            verify(TestSupport.setAxis(0, 1, data.y))
            tryCompare(stick.provider, "lsX", data.x, 10000)
            tryCompare(stick.provider, "lsY", data.y, 10000)
            fuzzyCompare(dot.cx, data.cx, 1e-6)
            fuzzyCompare(dot.cy, data.cy, 1e-6)
            fuzzyCompare(circle.x + circle.width / 2, data.cx, 1e-6)
            fuzzyCompare(circle.y + circle.height / 2, data.cy, 1e-6)
            compare(circle.width, 120)
            verify(Qt.colorEqual(circle.color, Style.primary))
            // Fitted into 240 x 200 and centred: about 236.6 wide.
            const origin = circle.mapToItem(stick.view, 0, 0)
            const scale = 200 / 674.05
            fuzzyCompare(origin.x, (240 - 797.51 * scale) / 2 + (data.cx - 60) * scale, 0.01)
            fuzzyCompare(origin.y, (data.cy - 60) * scale, 0.01)
        }

        // Another pad's stick never moves the dot while pad A is the pad under test.
        function test_dotIgnoresOtherPads() {
            const stick = createTemporaryObject(stickComponent, root)
            movePadA()
            tryCompare(stick.provider, "lsX", 0, 10000)
            App.padUnderTest.pick(App.padUnderTest.instanceId)
            verify(TestSupport.setAxis(1, 0, 20000))
            verify(TestSupport.setAxis(0, 1, 4000)) // a report of pad A after pad B's
            tryCompare(stick.provider, "lsY", 4000, 10000)
            compare(stick.provider.lsX, 0)
            verify(TestSupport.setAxis(0, 1, 0))
            verify(TestSupport.setAxis(1, 0, 0))
        }
    }
}
