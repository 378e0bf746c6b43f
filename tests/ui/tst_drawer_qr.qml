import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchTest

// The drawer's QR code reads back as the maker's contact link.
Item {
    id: root
    width: 900
    height: 800

    Component { id: drawerComponent; KorvanDrawer { edge: Qt.LeftEdge } }

    TestCase {
        name: "DrawerQrCode"
        when: windowShown

        function test_qrCodeDecodesToTheContactLink() {
            App.theme.setTheme(0) // light
            const drawer = createTemporaryObject(drawerComponent, root)
            drawer.open()
            tryCompare(drawer, "opened", true)
            const code = findChild(drawer.contentItem, "wechatQrCode")
            compare(code.width, 100)
            compare(code.height, 100)
            compare(code.text, MakerInfo.wechatContactLink)
            verify(Qt.colorEqual(code.color, Style.primary))
            waitForRendering(code)

            let decoded = null
            verify(code.grabToImage(result => { decoded = TestSupport.decodeQr(result.image) }))
            tryVerify(() => decoded !== null, 5000)
            compare(decoded, MakerInfo.wechatContactLink)
        }
    }
}
