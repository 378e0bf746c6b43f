import QtQuick
import QtQuick.Controls
import QtTest
import Padbench
import PadbenchLoginTest
import PadbenchTest

// The login page against the scripted account service: the form and its inputs, the notices of
// refused input and refused requests, and a first start that ends on the test screen.
Item {
    id: root
    width: 900
    height: 800

    Component { id: pageComponent; LoginPage { width: 900; height: 800 } }
    Component { id: appComponent; MainApp { visible: true } }
    TextInput { id: clipboardHelper; visible: false }
    TextMetrics { id: plainMetrics }

    TestCase {
        name: "LoginPage"
        when: windowShown

        readonly property string phone: "13800138000"
        readonly property string sendPath: "v1/sms/send"
        readonly property string codePath: "v1/user/loginAndRegisterByPhone"
        readonly property string passwordPath: "v1/user/login"
        readonly property string userInfoPath: "v1/user/getUserinfo"
        readonly property string userRecord: JSON.stringify({ status: 0, errorcode: 0, data: {
            id: 7, phone: "13800138000", account: "a",
            info: { username: "u", gender: 0, avatar: "", birthday: "", coin: 42, exp: 0, level: 1,
                    draw_lottery_counts: 0, count_follow: "0", count_fans: "0", description: "", games: "",
                    address: "" },
            auth: { username_style: "", avatar_pendant: "", status_symbol: "", bgimg: "" },
            foruminfo: { count: 0, hot_count: "0" } } })

        property LoginPage page: null
        property LoginBody body: null

        function init() {
            App.theme.setTheme(0)
            if (Notice.current)
                Notice.current.dismiss()
            tryVerify(() => !Notice.current || !Notice.current.visible)
            verify(LoginTest.clearLogin())
            LoginTest.setReply(sendPath, 200, "{}")
            LoginTest.setReply(codePath, 401, '{"msg":"refused"}')
            LoginTest.setReply(passwordPath, 401, '{"msg":"refused"}')
            LoginTest.setReply(userInfoPath, 200, userRecord)
            LoginTest.setResponseTimeout(30000)
            LoginTest.forgetRequests()
            page = createTemporaryObject(pageComponent, root)
            body = page.body
            waitForRendering(page)
        }

        function input(field) {
            return findChild(field, "input")
        }
        function phoneButton() {
            return findChild(body.phoneField, "phoneActionButton")
        }
        // Types `text` into `field` as keys, after clicking into it.
        function typeInto(field, text) {
            mouseClick(input(field))
            verify(input(field).activeFocus)
            keyClick(Qt.Key_End)
            for (const c of text)
                keyClick(c)
        }
        function fill(method, phoneText, secret) {
            if (method === 2)
                mouseClick(findChild(body.methodGroup, "passwordMethodOption"))
            input(body.phoneField).text = phoneText
            input(body.secretField).text = secret
            compare(body.provider.loginMethod, method)
        }
        function noticeText() {
            return Notice.current && Notice.current.visible ? Notice.current.text : ""
        }

        function test_layout() {
            const left = findChild(body, "leftView")
            const right = findChild(body, "rightArea")
            const form = findChild(body, "loginForm")
            compare([left.x, left.width, left.height], [0, 400, 800])
            compare([right.x, right.y, right.width, right.height], [400, 150, 500, 500])
            compare(form.width, 400)
            // Centred (to the pixel) in the right area.
            fuzzyCompare(form.x + form.width / 2, 250, 1)
            fuzzyCompare(form.y + form.height / 2, 250, 1)
            const logo = findChild(left, "loginLogo")
            const slogan = findChild(left, "slogan")
            compare([logo.width, logo.height], [275.34, 133])
            verify(Qt.colorEqual(logo.logoColor, Style.primaryContainer))
            verify(Qt.colorEqual(logo.stripColor, Style.primary))
            compare(slogan.text, "更专业的手柄测评")
            compare(slogan.y - (logo.y + logo.height), 30)
            compare(slogan.font.pixelSize, 20)

            // The form from top to bottom, with 40 and then 20 units between its parts.
            const group = body.methodGroup
            const parts = [group, body.phoneField, body.secretField, body.loginButton, body.exitButton]
            const gaps = []
            for (let i = 1; i < parts.length; ++i)
                gaps.push(parts[i].y - (parts[i - 1].y + parts[i - 1].height))
            compare(gaps, [40, 20, 20, 20])
            // Two options 50 apart, the same height whichever is selected.
            const codeOption = findChild(group, "codeMethodOption")
            const passwordOption = findChild(group, "passwordMethodOption")
            compare(passwordOption.x - (codeOption.x + codeOption.width), 50)
            compare([passwordOption.y, passwordOption.height], [codeOption.y, codeOption.height])
            compare([body.phoneField.width, body.secretField.width], [400, 400])
            compare(body.loginButton.text, "登录")
            compare(body.exitButton.text, "退出")
            compare(body.loginButton.width, body.exitButton.width)
            compare([body.loginButton.leftPadding, body.loginButton.topPadding], [100, 15])
        }

        function test_switchingMethodKeepsTheTexts() {
            const codeOption = findChild(body.methodGroup, "codeMethodOption")
            const passwordOption = findChild(body.methodGroup, "passwordMethodOption")
            const bar = option => findChild(option, "methodBar")
            const secret = input(body.secretField)
            tryCompare(bar(codeOption), "width", 90)
            compare(bar(passwordOption).width, 0)
            compare(findChild(body.secretField, "fieldLabel").text, "验证码")
            compare(secret.echoMode, TextInput.Normal)
            compare(phoneButton().text, "发送验证码")
            verify(!findChild(body.secretField, "eyeButton").visible)
            input(body.phoneField).text = phone
            secret.text = "pa ss"

            mouseClick(passwordOption)
            compare(body.provider.loginMethod, 2)
            compare(body.methodGroup.selectedMethod, 2)
            tryCompare(bar(passwordOption), "width", 90)
            tryCompare(bar(codeOption), "width", 0)
            verify(Qt.colorEqual(findChild(passwordOption, "methodLabel").color, Style.primary))
            verify(Qt.colorEqual(findChild(codeOption, "methodLabel").color, Style.secondary))
            compare(findChild(body.secretField, "fieldLabel").text, "密码")
            compare(phoneButton().text, "忘记密码")
            compare(secret.echoMode, TextInput.Password)
            compare(secret.displayText, "•••••")

            // The eye shows and hides the password.
            const eye = findChild(body.secretField, "eyeButton")
            verify(eye.visible)
            verify(Qt.colorEqual(findChild(eye, "eyeIcon").color, Style.primary))
            mouseClick(eye)
            compare(secret.echoMode, TextInput.Normal)
            verify(Qt.colorEqual(findChild(eye, "eyeIcon").color, Style.primaryContainer))
            mouseClick(eye)
            compare(secret.echoMode, TextInput.Password)

            mouseClick(codeOption)
            compare(body.provider.loginMethod, 1)
            compare(secret.echoMode, TextInput.Normal)
            compare([input(body.phoneField).text, secret.text], [phone, "pa ss"])
            compare([body.provider.phoneController, body.provider.secretController], [phone, "pa ss"])
        }

        function test_phoneTakesOnlyDigits() {
            typeInto(body.phoneField, "13a8 0-0")
            compare(input(body.phoneField).text, "13800")
            // Pasted text keeps its digits, and the caret stays behind the pasted ones.
            const field = input(body.phoneField)
            clipboardHelper.text = "+86 1-2"
            clipboardHelper.selectAll()
            clipboardHelper.copy()
            field.cursorPosition = 3
            field.paste()
            compare(field.text, "138861200")
            compare(field.cursorPosition, 7)
            compare(body.provider.phoneController, "138861200")
            // No length limit.
            typeInto(body.phoneField, "1234")
            compare(body.provider.phoneController, "1388612001234")
        }

        function test_invalidPhoneSendsNothing_data() {
            return [
                { tag: "10 digits, login", phone: "1380013800", press: "login" },
                { tag: "12 digits, login", phone: "138001380001", press: "login" },
                { tag: "10 digits, enter", phone: "1380013800", press: "enter" },
                { tag: "12 digits, code", phone: "138001380001", press: "code" },
            ]
        }
        function test_invalidPhoneSendsNothing(data) {
            fill(1, data.phone, "123456")
            if (data.press === "login")
                mouseClick(body.loginButton)
            else if (data.press === "code")
                mouseClick(phoneButton())
            else {
                mouseClick(input(body.secretField))
                keyClick(Qt.Key_Return)
            }
            compare(noticeText(), "请输入正确的手机号。")
            compare(LoginTest.requestPaths(), [])
            compare(phoneButton().text, "发送验证码")
        }

        function test_refusedLoginKeepsTheInputs_data() {
            return [
                { tag: "wrong code", method: 1, path: codePath, notice: "手机号或验证码错误。" },
                { tag: "wrong password", method: 2, path: passwordPath,
                  notice: "手机号或密码错误。" },
            ]
        }
        function test_refusedLoginKeepsTheInputs(data) {
            fill(data.method, "", "")
            typeInto(body.phoneField, phone)
            typeInto(body.secretField, "wrong-1")
            keyClick(Qt.Key_Return)
            tryVerify(() => noticeText() === data.notice, 30000)
            compare(LoginTest.requestPaths(), [data.path])
            compare([input(body.phoneField).text, input(body.secretField).text], [phone, "wrong-1"])
            compare(LoginTest.storedToken(), "")
        }

        // A refusal does not push away the notice on screen; it follows it.
        function test_refusalFollowsTheNoticeShown() {
            fill(2, phone, "")
            mouseClick(body.loginButton)
            compare(noticeText(), "请输入密码或验证码。")
            input(body.secretField).text = "Wrong-2"
            mouseClick(body.loginButton)
            compare(LoginTest.requestPaths(), [passwordPath])
            wait(0)
            compare(noticeText(), "请输入密码或验证码。")
            mouseClick(findChild(Notice.current.contentItem, "snackBarClose"))
            tryVerify(() => noticeText() === "手机号或密码错误。", 10000)
        }

        function test_codeRequest_data() {
            return [
                { tag: "sent", status: 200, reply: "{}", notice: "", label: /^[1-6]?[0-9] 秒后重新获取$/ },
                { tag: "refused", status: 400, reply: '{"msg":{"phone":"手机号格式错误"}}',
                  notice: "手机号格式错误", label: /^发送验证码$/ },
            ]
        }
        function test_codeRequest(data) {
            LoginTest.setReply(sendPath, data.status, data.reply)
            fill(1, phone, "")
            mouseClick(phoneButton())
            // The request may reach the service after a later one on another connection: wait for it.
            tryVerify(() => JSON.stringify(LoginTest.requestPaths()) === JSON.stringify([sendPath]), 10000)
            // A stalled test process may see the countdown after its first second: any second.
            tryVerify(() => data.label.test(phoneButton().text), 10000, phoneButton().text)
            compare(body.provider.countdown.canSend, data.status !== 200)
            if (data.notice)
                tryVerify(() => noticeText() === data.notice, 10000)
            else
                compare(noticeText(), "")

            // The countdown goes on in the password method and shows again on the way back.
            mouseClick(findChild(body.methodGroup, "passwordMethodOption"))
            compare(phoneButton().text, "忘记密码")
            mouseClick(findChild(body.methodGroup, "codeMethodOption"))
            verify(phoneButton().text.endsWith(data.status === 200 ? " 秒后重新获取" : "发送验证码"))
        }

        // A service's message is shown as the characters it is made of, never as markup.
        function test_serviceTextIsPlainText_data() {
            return [
                { tag: "bold", text: "<b>x</b>" },
                { tag: "image", text: '<img src="http://127.0.0.1:9/x">' },
            ]
        }
        function test_serviceTextIsPlainText(data) {
            LoginTest.setReply(sendPath, 400, JSON.stringify({ msg: { phone: data.text } }))
            fill(1, phone, "")
            mouseClick(phoneButton())
            tryVerify(() => noticeText() === data.text, 10000, noticeText())
            const label = findChild(Notice.current.contentItem, "noticeText")
            compare(label.textFormat, Text.PlainText)
            plainMetrics.font = label.font
            plainMetrics.text = data.text
            waitForRendering(label)
            fuzzyCompare(label.contentWidth, plainMetrics.advanceWidth, 1)
        }

        // A service that takes a request and never answers: the button is busy meanwhile, further
        // presses send nothing, and the request ends as a time-out with the usual notice.
        function test_stalledServiceKeepsTheButtonBusy_data() {
            return [
                { tag: "code request", method: 1, path: sendPath,
                  notice: "账户服务未及时响应，请重试。" },
                { tag: "login", method: 1, path: codePath, notice: "账户服务未及时响应，请重试。" },
            ]
        }
        function test_stalledServiceKeepsTheButtonBusy(data) {
            LoginTest.setStalledReply(data.path)
            LoginTest.setResponseTimeout(1500)
            fill(data.method, phone, "123456")
            const codeRequest = data.path === sendPath
            const button = codeRequest ? phoneButton() : body.loginButton
            const spinner = findChild(button, codeRequest ? "sendBusyIndicator" : "busyIndicator")
            verify(!spinner.running)
            mouseClick(button)
            tryVerify(() => spinner.running && spinner.visible)
            // A press of the busy send-code button sends nothing more; a press of the busy login
            // button would cancel the login, so only Enter is pressed there.
            if (codeRequest) {
                mouseClick(button)
                mouseClick(button)
            } else {
                input(body.secretField).forceActiveFocus()
                keyClick(Qt.Key_Return)
            }
            tryVerify(() => noticeText() === data.notice, 10000, noticeText())
            verify(!spinner.running)
            compare(LoginTest.requestPaths(), [data.path])
            compare(body.provider.countdown.canSend, true)
        }

        // Every text of the page whole, and no Han character in English: the code method with its countdown
        // running and a refusal in the notice bar, then the password method.
        function test_textsInBothLanguages_data() {
            return [ { tag: "zh", zh: true }, { tag: "en", zh: false } ]
        }
        function test_textsInBothLanguages(data) {
            App.language.isZh = data.zh
            try {
                fill(1, phone, "")
                mouseClick(phoneButton())
                const counting = data.zh ? /^[1-6]?[0-9] 秒后重新获取$/ : /^Resend in [1-6]?[0-9] s$/
                tryVerify(() => counting.test(phoneButton().text), 10000, phoneButton().text)
                mouseClick(body.loginButton)
                tryVerify(() => noticeText() === App.s.enterSecret, 10000, noticeText())
                const hanLike = /[\u3000-\u303f\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/
                for (const method of [1, 2]) {
                    if (method === 2)
                        mouseClick(findChild(body.methodGroup, "passwordMethodOption"))
                    waitForRendering(page)
                    const texts = LoginTest.shownTexts(root.Window.window.contentItem)
                    verify(texts.length > 6, texts.length)
                    if (!data.zh) {
                        const han = texts.filter(t => hanLike.test(t.text)).map(t => t.path + ": " + t.text)
                        compare(han, [], "method " + method)
                    }
                    const faults = texts.filter(t => t.truncated || t.overflow || t.shrunk)
                                        .map(t => t.path + ": " + t.text)
                    compare(faults, [], "method " + method)
                    compare(body.loginButton.width, body.exitButton.width)
                    // A client of a configured service, as a build for the maker's service makes
                    // it: nothing of the local account shows, not even after a code went out.
                    const local = texts.filter(t => t.text === App.s.localAccountNote
                                                    || t.text.startsWith(App.s.localAccountCode.split("%1")[0]))
                    compare(local.map(t => t.path), [], "method " + method)
                }
            } finally {
                App.language.isZh = true
            }
        }

        // Both methods, both languages: every text is named for a screen reader, every text
        // stands out from its ground in all five themes.
        function test_screenReaderAndContrast_data() {
            const rows = []
            for (const zh of [true, false])
                for (let theme = 0; theme < 5; ++theme)
                    rows.push({ tag: (zh ? "zh " : "en ") + theme, zh: zh, theme: theme })
            return rows
        }
        function test_screenReaderAndContrast(data) {
            App.language.isZh = data.zh
            App.theme.setTheme(data.theme)
            wait(400) // the colours blend over 200 ms
            try {
                for (const method of [1, 2]) {
                    mouseClick(findChild(body.methodGroup, method === 2 ? "passwordMethodOption" : "codeMethodOption"))
                    waitForRendering(page)
                    compare(ScreenCheck.unnamedTexts(root.Window.window.contentItem), [], "method " + method)
                    compare(ScreenCheck.lowContrastTexts(root.Window.window.contentItem), [], "method " + method)
                }
            } finally {
                App.language.isZh = true
            }
        }

        // By the keyboard alone on a 640-high page: Tab reaches both methods, the inputs and their
        // buttons (the eye button too), Log in, Exit and the language button, each showing its
        // focus (an input its caret) and in view; Space on the language button switches it.
        function test_keyboardOnAShortPage() {
            page.destroy()
            page = createTemporaryObject(pageComponent, root, { height: 640 })
            body = page.body
            waitForRendering(page)
            mouseClick(findChild(body.methodGroup, "passwordMethodOption"))
            const reached = []
            const faults = []
            for (let i = 0; i < 30; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.activeFocusItem
                if (!item || reached.indexOf(item) >= 0)
                    break
                reached.push(item)
                const box = item.mapToItem(page, 0, 0, item.width, item.height)
                if (box.y < 0 || box.y + box.height > 640)
                    faults.push(item.objectName + " at " + box.y)
                if (item.cursorPosition === undefined && !findChild(item, "focusRing").visible)
                    faults.push(item.objectName + " shows no focus")
            }
            compare(faults, [])
            const names = reached.map(item => item.objectName)
            for (const name of ["codeMethodOption", "passwordMethodOption", "input", "phoneActionButton", "eyeButton",
                                "loginButton", "exitButton", "languageButton"])
                verify(names.indexOf(name) >= 0, name + " in " + names.join(", "))
            const language = findChild(page, "languageButton")
            language.forceActiveFocus(Qt.TabFocusReason)
            const wasZh = App.language.isZh
            keyClick(Qt.Key_Space)
            compare(App.language.isZh, !wasZh)
            compare(language.text, wasZh ? "English" : "中文")
            App.language.isZh = true
        }

        function test_drawersOpenOnlyFromTheEdges() {
            mouseClick(body, 200, 400)
            verify(!page.leftDrawer.opened && !page.rightDrawer.opened)
            mouseDrag(body, 1, 400, 250, 0)
            tryCompare(page.leftDrawer, "position", 1)
            page.leftDrawer.close()
            tryCompare(page.leftDrawer, "position", 0)
            // Until its closing has ended, the drawer's overlay takes the next press.
            tryCompare(page.leftDrawer, "visible", false)
            mouseDrag(body, 898, 400, -250, 0)
            tryCompare(page.rightDrawer, "position", 1)
            page.rightDrawer.close()
            tryCompare(page.rightDrawer, "position", 0)
            tryCompare(page.rightDrawer, "visible", false)
        }

        // A first start: a code is requested, the login succeeds, and the test screen takes the
        // login page's place for this run and the next start.
        function test_codeLoginOpensTheTestScreen() {
            const token = "tok-ui-41 x"
            LoginTest.setReply(codePath, 200, JSON.stringify({ data: { token: token } }))
            const app = createTemporaryObject(appComponent, root)
            const stack = app.stack
            verify(stack.currentItem instanceof LoginPage)
            body = stack.currentItem.body
            app.requestActivate()
            tryVerify(() => app.active)
            waitForRendering(app.contentItem)

            input(body.phoneField).text = phone
            mouseClick(phoneButton())
            tryVerify(() => phoneButton().text.endsWith(" 秒后重新获取"), 10000, phoneButton().text)
            input(body.secretField).forceActiveFocus()
            input(body.secretField).text = "246810"
            mouseClick(body.loginButton)

            tryVerify(() => stack.currentItem instanceof GamepadTest, 30000)
            compare(stack.depth, 1)
            compare(LoginTest.requestPaths(), [sendPath, codePath, userInfoPath])
            compare(LoginTest.storedToken(), token)
            verify(LoginTest.hasLoginTime())
            compare(LoginTest.nextStartNeedsLogin(), 0)
            // The drawer's account entry knows the number by its last four digits.
            verify(App.account.loggedIn)
            compare(App.account.maskedPhone, "*******8000")

            // The logout: the login page in the test screen's place, nothing of the login kept.
            App.account.logout()
            tryVerify(() => stack.currentItem instanceof LoginPage, 30000)
            compare(stack.depth, 1)
            verify(!App.account.loggedIn)
            verify(!LoginTest.hasLoginTime())
            tryCompare(LoginTest, "storedTokenNow", "", 30000)
            compare(LoginTest.nextStartNeedsLogin(), 1)
        }

        // "Forgot password" with the local account service: the page's own reset form. Its checks
        // show in it; a reset the service takes closes it, and the page is on the password method
        // with the number kept and the password empty. Every text whole, in both languages.
        function test_resetForm_data() {
            return [ { tag: "zh", zh: true }, { tag: "en", zh: false } ]
        }
        function test_resetForm(data) {
            const resetPath = "v1/user/resetPassword"
            LoginTest.setReply(resetPath, 200, '{"status":0}')
            App.language.isZh = data.zh
            try {
                fill(1, phone, "old code")
                body.resetLoader.active = true
                const form = body.resetLoader.item
                form.open()
                tryVerify(() => form.opened)
                compare(form.phoneInput.text, phone)
                form.codeInput.text = "654321"
                form.passwordInput.text = "short"
                form.repeatInput.text = "short"
                mouseClick(form.resetButton)
                compare(form.messageText.text, App.s.passwordTooShort.arg(6))
                compare(LoginTest.requestPaths(), [])

                waitForRendering(form.contentItem)
                const texts = LoginTest.shownTexts(form.contentItem)
                const faults = texts.filter(t => t.truncated || t.overflow || t.shrunk).map(t => t.path + ": " + t.text)
                compare(faults, [])

                form.passwordInput.text = "new secret"
                form.repeatInput.text = "new secret"
                mouseClick(form.resetButton)
                tryVerify(() => !form.opened, 30000)
                compare(LoginTest.requestPaths(), [resetPath])
                compare(body.provider.loginMethod, 2)
                compare(body.methodGroup.selectedMethod, 2)
                compare([input(body.phoneField).text, input(body.secretField).text], [phone, ""])
                tryVerify(() => noticeText() === App.s.passwordReset, 10000)
            } finally {
                App.language.isZh = true
            }
        }
    }
}
