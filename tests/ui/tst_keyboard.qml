import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The test screen from the keyboard: Tab reaches the navigation buttons in order and every
// control it reaches has a name; Space and Enter press, the arrow keys move within a group;
// Escape closes the distribution view and a notice; the focus ring shows for the keyboard only.
Item {
    id: root
    width: 900
    height: 800

    Component { id: screenComponent; GamepadTest { width: 900; height: 800 } }

    TestCase {
        name: "Keyboard"
        when: windowShown

        property GamepadTest screen: null

        function init() {
            App.theme.setTheme(0)
            App.language.isZh = false
            screen = createTemporaryObject(screenComponent, root)
            screen.forceActiveFocus()
            waitForRendering(screen)
        }
        function cleanup() {
            for (let i = 0; i < 10 && Notice.current; ++i) {
                Notice.current.dismiss()
                wait(0)
            }
            App.language.isZh = true
        }

        function focused() {
            return root.Window.activeFocusItem
        }
        function navButton(n) {
            return findChild(screen.body.navButton, "navButton" + n)
        }
        function ringOf(item) {
            return findChild(item, "focusRing")
        }

        // Tab from the window's start: the five navigation buttons come in order, and every
        // control Tab reaches (forty presses are more than one round) says what it is.
        function test_tabOrderAndNames() {
            const names = []
            const unnamed = []
            for (let i = 0; i < 40; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused()
                verify(item !== null)
                const name = item.Accessible.name
                if (!name)
                    unnamed.push(String(item) + " " + item.objectName)
                else if (names.indexOf(name) < 0)
                    names.push(name)
            }
            compare(unnamed, [])
            const nav = [App.s.pollRateTest, App.s.rumbleTest, App.s.paceTest, App.s.stickCheck, App.s.buttonsTest]
            compare(names.filter(n => nav.indexOf(n) >= 0), nav)
        }

        // Space and Enter press a navigation button; Left and Right move between them; the ring
        // is drawn for keyboard focus and not after a click.
        function test_navigationByKeys() {
            navButton(1).forceActiveFocus(Qt.TabFocusReason)
            verify(ringOf(navButton(1)).visible)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(focused(), navButton(3))
            keyClick(Qt.Key_Space)
            tryCompare(screen.body.navButton, "selectedIndex", 3)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            tryCompare(screen.body.navButton, "selectedIndex", 2)

            mouseClick(findChild(navButton(4), "navFace"))
            tryCompare(screen.body.navButton, "selectedIndex", 4)
            verify(!ringOf(navButton(4)).visible)
        }

        // The sample counts: the arrow keys move along the group, Space chooses.
        function test_arrowsWithinAGroup() {
            const page = screen.body.pageIndex.page
            const first = findChild(page, "samples1000")
            verify(first !== null)
            first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            const second = focused()
            verify(second !== first && second.look !== undefined, String(second))
            keyClick(Qt.Key_Space)
            tryCompare(page.provider, "sampleCount", second.value)
        }

        // Escape closes the distribution view, then the notice under it.
        function test_escapeCloses() {
            const page = screen.body.pageIndex.page
            for (let i = 0; i < 1000; ++i)
                page.provider.listData("|" + i + "|" + (i % 2 === 0 ? "1.000000" : "2.000000"))
            page.provider.listData("exit|0")
            tryVerify(() => page.viewDistribution.visible)
            page.viewDistribution.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const view = page.viewDistribution.opened
            tryCompare(view, "opened", true)
            keyClick(Qt.Key_Escape)
            // Closed, and gone with its closing.
            tryVerify(() => page.viewDistribution.opened === null)
            tryVerify(() => Notice.current !== null && Notice.current.visible)
            const notice = Notice.current
            keyClick(Qt.Key_Escape)
            tryVerify(() => Notice.current !== notice || !notice.visible)
        }

        // The pace chart and the stick plots are read out as charts with their figures, in the
        // current language.
        function test_chartsAreNamed() {
            // The page and its charts are compiled when first shown: slow in a sanitizer build.
            mouseClick(findChild(navButton(4), "navFace"))
            tryVerify(() => screen.body.pageIndex.page && screen.body.pageIndex.page.leftPanel !== undefined, 30000)
            const plot = screen.body.pageIndex.page.leftPanel.plot
            compare(plot.Accessible.role, Accessible.Chart)
            compare(plot.Accessible.name, "Left stick, Sectors ----, Circularity error ----")

            mouseClick(findChild(navButton(3), "navFace"))
            tryVerify(() => screen.body.pageIndex.page && screen.body.pageIndex.page.chart !== undefined, 30000)
            const chart = screen.body.pageIndex.page.chart.chart
            compare(chart.Accessible.role, Accessible.Chart)
            compare(chart.Accessible.name, "Pace chart, Min step ----, Max step ----, Avg step ----")
            App.language.isZh = true
            compare(chart.Accessible.name, "键值图, 最小步长 ----, 最大步长 ----, 平均步长 ----")
        }

        // The menu button opens the drawer from the keyboard; Tab goes through its rows, each
        // with a name; Escape closes it.
        function test_drawerByKeyboard() {
            const menu = findChild(screen.body, "menuButton")
            menu.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(screen.rightDrawer, "opened", true)
            const names = []
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused()
                verify(item !== null)
                names.push(item.Accessible.name)
            }
            compare(names.filter(n => !n), [])
            verify(names.indexOf(App.s.exitApp) >= 0, names.join(" | "))
            keyClick(Qt.Key_Escape)
            tryCompare(screen.rightDrawer, "position", 0)
        }
    }
}
