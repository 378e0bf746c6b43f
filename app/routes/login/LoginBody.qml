import QtQuick
import Padbench

// The login page's content: the primary panel on the left and, on the right, a 500 x 500 area
// with the 400-wide form. The holder of the page's state lives and ends with this item, which
// cancels a running countdown and drops the answers of requests still under way.
Item {
    id: body
    readonly property LoginProvider provider: App.createLogin(body)
    readonly property alias methodGroup: methodGroup
    readonly property alias phoneField: phoneField
    readonly property alias secretField: secretField
    readonly property alias loginButton: loginButton
    readonly property alias exitButton: exitButton
    readonly property alias localAccountNote: localAccountNote

    // The login is stored: the page gives way to `route`.
    signal replaceRoute(string route)

    // Notices that wait for the one shown to go away. A standing notice (the secret store's) does
    // not hold them up: it makes way for them and comes back afterwards.
    property var pendingNotices: []

    function showNotice(text, replaceShown) {
        const shown = Notice.passing
        if (!replaceShown && shown && shown.visible) {
            pendingNotices.push(text)
            return
        }
        Notice.snackBar(body, text)
    }

    function showNextNotice() {
        const shown = Notice.passing
        if (pendingNotices.length === 0 || (shown && shown.visible))
            return
        Notice.snackBar(body, pendingNotices.shift())
    }

    // The stored login could not be read from the secret store: the user is told why the login
    // page came, and that this login may not be remembered either.
    readonly property alias secretStoreNotice: secretStoreNotice
    StandingNotice {
        id: secretStoreNotice
        shown: App.secretStoreFailed
        text: App.secretStoreNotice
    }
    // A logout whose token the secret store did not give up: the user is told, once here.
    readonly property alias logoutNotice: logoutNotice
    StandingNotice {
        id: logoutNotice
        shown: App.account.logoutProblem !== ""
        text: App.account.logoutProblem
    }

    // "Forgot password" with the local account service: the reset form, made when first asked for.
    readonly property alias resetLoader: resetLoader
    Loader {
        id: resetLoader
        objectName: "resetLoader"
        active: false
        sourceComponent: ResetPasswordDialog {
            provider: body.provider
            // The number may have changed in the form: the page shows it too.
            onClosed: phoneField.text = body.provider.phoneController
        }
    }

    // Against the local account service the code comes here, not by SMS: it stays on screen until
    // a new code replaces it or the page goes.
    readonly property alias localCodeNotice: localCodeNotice
    StandingNotice {
        id: localCodeNotice
        shown: body.provider.localCode !== ""
        text: App.s.localAccountCode.arg(body.provider.localCode)
        onTextChanged: if (shown) show()
    }

    Connections {
        target: body.provider
        function onNotice(text, replaceShown) { body.showNotice(text, replaceShown) }
        function onReplaceRoute(route) { body.replaceRoute(route) }
        function onResetRequested() {
            resetLoader.active = true
            resetLoader.item.open()
        }
        // The new password is set: the page is on the password method, its input empty.
        function onResetDone() {
            methodGroup.selectedMethod = 2
            secretField.text = ""
        }
    }
    Connections {
        target: Notice.passing
        ignoreUnknownSignals: true
        function onVisibleChanged() {
            if (body.pendingNotices.length > 0)
                Qt.callLater(body.showNextNotice)
        }
    }

    LoginPageLeftView {
        objectName: "leftView"
        anchors.left: parent.left
        anchors.right: rightArea.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Item {
        id: rightArea
        objectName: "rightArea"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 500
        height: 500

        Column {
            id: form
            objectName: "loginForm"
            anchors.centerIn: parent
            width: 400

            LoginMethodGroup {
                id: methodGroup
                anchors.horizontalCenter: parent.horizontalCenter
                onMethodSelected: method => body.provider._switchLoginMethod(method)
            }
            Item { width: 1; height: 40 }
            PhoneTextField {
                id: phoneField
                objectName: "phoneTextField"
                width: parent.width
                provider: body.provider
                onAccepted: body.provider.login()
            }
            Item { width: 1; height: 20 }
            PwdTextField {
                id: secretField
                objectName: "pwdTextField"
                width: parent.width
                provider: body.provider
                onAccepted: body.provider.login()
            }
            Item { width: 1; height: 20 }
            LoginButton {
                id: loginButton
                objectName: "loginButton"
                anchors.horizontalCenter: parent.horizontalCenter
                // The two buttons one width, whichever text is longer in the language in force.
                width: Math.max(implicitWidth, exitButton.implicitWidth)
                busy: body.provider.loginPending
                // While a login waits, a press cancels it.
                cancelText: App.s.loginCancel
                onClicked: busy ? body.provider.cancelLogin() : body.provider.login()
            }
            Item { width: 1; height: 20 }
            ExitButton {
                id: exitButton
                objectName: "exitButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: loginButton.width
            }
            Item { width: 1; height: localAccountNote.visible ? 16 : 0 }
            NamedText {
                id: localAccountNote
                objectName: "localAccountNote"
                visible: body.provider.localAccount
                width: parent.width
                text: App.s.localAccountNote
                color: Style.secondary
                font.family: Style.body.family
                font.pixelSize: 13
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
            }
        }
    }
}
