import QtQuick
import QtQuick.Controls
import QtTest
import Padbench

// The test screen's frame: page switching and highlighting, relabelling on a language switch,
// and title-bar colours per theme.
Item {
    id: root
    width: 900
    height: 800

    // Stands in for a test page: it owns a live-stick holder, as the poll-rate page will.
    Component {
        id: holderPage
        Item {
            property alias stick: stick
            LeftStickPaint { id: stick }
        }
    }
    Component { id: screenComponent; GamepadTest { width: 900; height: 800 } }

    TestCase {
        name: "Frame"
        when: windowShown

        property GamepadTest screen: null
        property QtObject oldHolder: null
        property QtObject oldPage: null

        function init() {
            App.language.isZh = true
            App.theme.setTheme(0) // light
            screen = createTemporaryObject(screenComponent, root)
            screen.body.pageIndex.pollratePage = holderPage
            screen.body.pageIndex.rumblePage = holderPage
            screen.body.pageIndex.resolutionPage = holderPage
            screen.body.pageIndex.stickCheckPage = holderPage
            screen.body.pageIndex.buttonsPage = holderPage
            waitForRendering(screen)
        }

        function navButton(n) {
            return findChild(screen.body.navButton, "navButton" + n)
        }
        function navFace(n) {
            return findChild(navButton(n), "navFace")
        }
        function navLabel(n) {
            return findChild(navButton(n), "navLabel")
        }
        function pressNav(n) {
            mouseClick(navFace(n))
        }

        function test_startsOnThePollRatePage() {
            compare(screen.body.currentRoute, Routes.pollrate)
            compare(screen.body.navButton.selectedIndex, 1)
            // Once the blend from the previous test's theme has ended.
            tryVerify(() => Qt.colorEqual(navFace(1).color, Style.primary)
                      && Qt.colorEqual(navLabel(1).color, Style.colorOnPrimary)
                      && Qt.colorEqual(navFace(2).color, Style.secondaryContainer)
                      && Qt.colorEqual(navLabel(2).color, Style.secondary), 3000)
            verify(!Qt.colorEqual(navFace(1).color, navFace(2).color))
            verify(screen.body.pageIndex.page.stick.provider !== null)
        }

        function test_navigation_data() {
            return [
                { tag: "rumble", button: 2, route: Routes.rumble },
                { tag: "pace", button: 3, route: Routes.resolution },
                { tag: "stick check", button: 4, route: Routes.stickCheck },
                { tag: "buttons", button: 5, route: Routes.buttons },
            ]
        }
        function test_navigation(data) {
            oldPage = screen.body.pageIndex.page
            oldHolder = oldPage.stick.provider
            pressNav(data.button)
            compare(screen.body.currentRoute, data.route)
            compare(screen.body.navButton.selectedIndex, data.button)
            tryVerify(() => Qt.colorEqual(navFace(data.button).color, Style.primary))
            verify(Qt.colorEqual(navFace(1).color, Style.secondaryContainer))
            // The old page went, and its holder with it.
            tryCompare(this, "oldHolder", null)
            verify(screen.body.pageIndex.page !== null)

            // The same button again keeps the page and its holder.
            const page = screen.body.pageIndex.page
            const holder = page.stick.provider
            pressNav(data.button)
            compare(screen.body.pageIndex.page, page)
            compare(page.stick.provider, holder)

            // Back to the poll-rate page: a fresh page with a fresh holder.
            oldHolder = holder
            pressNav(1)
            tryCompare(this, "oldHolder", null)
            compare(screen.body.currentRoute, Routes.pollrate)
        }

        // The five buttons lie side by side within the 900-wide window, each label within its face,
        // in both languages.
        function test_navigationFitsTheWindow_data() {
            return [{ tag: "zh", zh: true }, { tag: "en", zh: false }]
        }
        function test_navigationFitsTheWindow(data) {
            App.language.isZh = data.zh
            tryCompare(navLabel(5), "text", data.zh ? "按键检测" : "Button check")
            wait(50) // the buttons of the other language are gone
            let right = 0
            for (let n = 1; n <= 5; ++n) {
                const face = navFace(n)
                const r = face.mapToItem(screen, 0, 0, face.width, face.height)
                verify(r.x >= right, "button " + n + " starts at " + r.x)
                verify(r.x + r.width <= screen.width, "button " + n + " ends at " + (r.x + r.width))
                compare(r.width, 150)
                compare(r.height, 80)
                right = r.x + r.width
                const label = navLabel(n)
                verify(label.implicitWidth <= face.width, label.text + " is " + label.implicitWidth + " wide")
            }
            compare(screen.width, 900)
        }

        function test_languageSwitchRelabels() {
            compare(navLabel(1).text, "回报率测试")
            mouseClick(findChild(screen.body.titleBar, "menuButton"))
            const drawer = screen.rightDrawer
            tryCompare(drawer, "opened", true)
            const texts = () => ({
                nav: [navLabel(1).text, navLabel(2).text, navLabel(3).text, navLabel(4).text],
                theme: findChild(drawer.contentItem, "themeSetText").text,
                exit: findChild(findChild(drawer.contentItem, "exitRow"), "title").text,
                contact: findChild(findChild(drawer.contentItem, "contactRow"), "title").text,
                wechat: findChild(drawer.contentItem, "wechatCaption").text,
                menu: findChild(drawer.contentItem, "themeMenu").displayText
            })
            compare(texts().theme, "主题")
            compare(texts().menu, "预设")
            const languageSwitch = findChild(drawer.contentItem, "languageSwitch")
            verify(languageSwitch.checked)

            mouseClick(languageSwitch)
            compare(App.language.isZh, false)
            verify(!languageSwitch.checked)
            compare(texts().nav, ["Report-rate test", "Rumble test", "Resolution test", "Stick check"])
            compare(texts().theme, "Theme")
            compare(texts().exit, "Exit app")
            compare(texts().contact, "Business phone")
            compare(texts().wechat, "WeChat")
            compare(texts().menu, "Default")
            compare(App.theme.themeNames, ["Default", "Dark", "Purple", "Pink", "Green"])

            mouseClick(languageSwitch)
            compare(App.language.isZh, true)
            compare(texts().nav, ["回报率测试", "震动测试", "分辨率测试", "摇杆检测"])
            compare(texts().menu, "预设")
        }

        function test_themeColoursOfTheTitleBar_data() {
            return [
                { tag: "暗色", index: 1, dark: true },
                { tag: "紫色", index: 2, dark: true },
                { tag: "粉色", index: 3, dark: false },
                { tag: "绿色", index: 4, dark: false },
            ]
        }
        function test_themeColoursOfTheTitleBar(data) {
            // The drawer's rows are made after the screen's first frame, while the window idles.
            tryVerify(() => findChild(screen.rightDrawer.contentItem, "themeMenu") !== null)
            const menu = findChild(screen.rightDrawer.contentItem, "themeMenu")
            compare(menu.model[data.index], data.tag)
            menu.activated(data.index)
            compare(App.theme.themeType, data.index)
            compare(App.theme.isDark, data.dark)
            const strip = findChild(screen.body.titleBar, "titleStrip")
            const logo = findChild(screen.body.titleBar, "titleLogo")
            const roles = App.roles
            const stripColor = () => data.dark ? roles.surfaceContainerLow : roles.primary
            const logoColor = () => data.dark ? roles.primary : roles.primaryContainer
            // Through and after the 200 ms blend.
            tryVerify(() => Qt.colorEqual(strip.color, stripColor()) && Qt.colorEqual(logo.logoColor, logoColor())
                      && Qt.colorEqual(logo.stripColor, stripColor()), 3000)
            wait(400)
            verify(Qt.colorEqual(strip.color, stripColor()))
            verify(Qt.colorEqual(logo.logoColor, logoColor()))
            verify(!Qt.colorEqual(strip.color, logo.logoColor))
            compare(menu.displayText, data.tag)
        }
    }
}
