import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The drawer's QR code reads back as the maker's contact link from the screen, in every theme:
// dark modules on a light quiet zone, whatever the theme's colours.
Item {
    id: root
    width: 900
    height: 800

    Component { id: drawerComponent; KorvanDrawer { edge: Qt.LeftEdge } }

    TestCase {
        name: "DrawerQrCode"
        when: windowShown

        function cleanup() {
            App.theme.setTheme(0)
        }
        // The last case's popup is gone: a frame drawn without it frees its textures, before the
        // window goes with the end of the process (else the sanitizer finds them leaked).
        function cleanupTestCase() {
            waitForRendering(root)
        }

        function test_qrCodeDecodesToTheContactLink_data() {
            return [
                { tag: "light", theme: 0 },
                { tag: "dark", theme: 1 },
                { tag: "purple", theme: 2 },
                { tag: "pink", theme: 3 },
                { tag: "green", theme: 4 },
            ]
        }
        function test_qrCodeDecodesToTheContactLink(data) {
            App.theme.setTheme(data.theme)
            const drawer = createTemporaryObject(drawerComponent, root)
            drawer.open()
            tryCompare(drawer, "opened", true)
            // Once the 200 ms blend to the theme's colours has ended.
            wait(400)
            const code = findChild(drawer.contentItem, "wechatQrCode")
            compare(code.text, MakerInfo.wechatContactLink)
            verify(code.moduleCount >= 21)
            // At least 4 modules of quiet zone on each side.
            verify(code.width >= (code.moduleCount + 8) * 2, code.width + " " + code.moduleCount)
            waitForRendering(code)
            compare(TestSupport.decodeQrOnScreen(code), MakerInfo.wechatContactLink)
        }
    }
}
