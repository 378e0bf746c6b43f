import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The controller list and the live stick dot, fed by the real input worker from virtual pads
// "Pad A", "Pad B" and one with a long name.
Item {
    id: root
    width: 900
    height: 400

    Component { id: listComponent; JoystickNameList {} }
    Component { id: stickComponent; LeftStickPaint {} }

    TestCase {
        name: "ControllerViews"
        when: windowShown

        function init() {
            App.language.isZh = true
        }

        // A list made long after the worker's start-up (after a login, say) names the pads at
        // once, though none has moved since.
        function test_listShowsThePadsInTheirSlots() {
            // One list to see that the worker has named the pads.
            const first = createTemporaryObject(listComponent, root)
            tryCompare(findChild(first, "nameCard0"), "shownName", "Pad A", 10000)
            first.destroy()

            const list = createTemporaryObject(listComponent, root)
            const cards = [0, 1, 2, 3].map(i => findChild(list, "nameCard" + i))
            compare(cards.map(c => c.title), ["手柄1", "手柄2", "手柄3", "手柄4"])
            compare(cards[0].shownName, "Pad A")
            compare(cards[1].shownName, "Pad B")
            compare(cards[2].shownName, "Extraordinarily Long Virtual Controller Name")
            compare(cards[3].shownName, "暂未接入...")
            tryVerify(() => cards[2].nameTruncated)
            verify(!cards[0].nameTruncated)

            App.language.isZh = false
            compare(cards.map(c => c.title), ["Controller1", "Controller2", "Controller3", "Controller4"])
            compare(cards[3].shownName, "Not connected...")

            // The whole name in the tooltip of the cut card.
            mouseMove(cards[2], cards[2].width / 2, cards[2].height / 2)
            tryCompare(cards[2], "hovered", true)
            tryCompare(cards[2].nameTip, "visible", true, 5000)
            compare(cards[2].nameTip.text, "Extraordinarily Long Virtual Controller Name")
            // Below the card, clear of the navigation buttons above it.
            verify(cards[2].nameTip.y >= cards[2].height)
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
    }
}
