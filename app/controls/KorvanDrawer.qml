import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Padbench

// The side panel: language, colour theme, the account and its logout, the run history, exit, and
// the maker's contact data with a QR code.
Drawer {
    id: drawer
    width: 304
    height: parent ? parent.height : 800
    padding: 10
    background: Rectangle { color: Style.surface }
    // The keyboard moves into the drawer while it is open, so Escape closes it and Tab goes
    // through its rows.
    focus: true

    component DrawerRow: ItemDelegate {
        id: entry
        property string iconName
        property string title
        property string subtitle
        Layout.fillWidth: true
        leftPadding: 8
        rightPadding: 8
        // Every row can be reached from the keyboard: those without an action are read out.
        focusPolicy: Qt.StrongFocus
        Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { control: entry; anchors.margins: -2 }
        contentItem: RowLayout {
            spacing: 16
            Icon { name: entry.iconName; color: Style.colorOnSurface; size: 24 }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "title"
                    width: parent.width
                    text: entry.title
                    color: Style.colorOnSurface
                    font: Style.body
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "subtitle"
                    visible: text.length > 0
                    width: parent.width
                    text: entry.subtitle
                    color: Style.colorOnSurface
                    opacity: 0.75
                    font.family: Style.body.family
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
    }

    // The rows are made after the screen's first frame, a little at a time while the window is
    // idle, so that the first frame does not wait for them; a drawer opened before they are all
    // there finishes them at once.
    onAboutToShow: {
        contentLoader.asynchronous = false
        contentLoader.active = true
    }
    contentItem: Loader {
        id: contentLoader
        objectName: "drawerContent"
        active: false
        asynchronous: true
        sourceComponent: rows
        Connections {
            target: contentLoader.active || !drawer.parent ? null : drawer.parent.Window.window
            function onFrameSwapped() { contentLoader.active = true }
        }
    }

    Component {
        id: rows
        // On a short window the rows scroll (the QR code at the foot stays reachable).
        PageBody {
            id: drawerBody
            name: App.s.menu
            bottomPadding: 0
            ColumnLayout {
                width: drawerBody.width
                height: Math.max(implicitHeight, drawerBody.height)
                spacing: 0

                RowLayout {
                    objectName: "SwitchLanguage"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    spacing: 16
                    Icon { name: "translate"; color: Style.colorOnSurface }
                    NamedText {
                        objectName: "languageText"
                        Layout.fillWidth: true
                        text: App.s.language
                        color: Style.colorOnSurface
                        font: Style.body
                    }
                    Switch {
                        id: languageSwitch
                        objectName: "languageSwitch"
                        // Read as the language it switches to Chinese, checked while Chinese is on.
                        Accessible.name: App.s.language
                        checked: App.language.isZh
                        // Flips the language whatever position the switch reports, then follows it again.
                        onToggled: {
                            App.language.isZh = !App.language.isZh
                            checked = Qt.binding(() => App.language.isZh)
                        }
                        FocusRing { control: languageSwitch; cornerRadius: height / 2; anchors.margins: 2 }
                    }
                }

                RowLayout {
                    objectName: "DropdownButtonExample"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    spacing: 16
                    Icon { name: "palette"; color: Style.colorOnSurface }
                    NamedText {
                        objectName: "themeSetText"
                        Layout.fillWidth: true
                        text: App.s.themeSet
                        color: Style.colorOnSurface
                        font: Style.body
                    }
                    ComboBox {
                        id: themeMenu
                        objectName: "themeMenu"
                        Accessible.name: App.s.themeSet + ": " + displayText
                        flat: true
                        implicitContentWidthPolicy: ComboBox.WidestText
                        model: App.theme.themeNames
                        currentIndex: App.theme.themeType
                        // A new list of names (the language changed) resets the box's index: aim it at the
                        // current theme again, and always show that theme's name.
                        displayText: App.theme.themeNames[App.theme.themeType] ?? ""
                        // (The drawer may be gone by then, with the view that owned it.)
                        onModelChanged: Qt.callLater(() => {
                            if (themeMenu)
                                themeMenu.currentIndex = Qt.binding(() => App.theme.themeType)
                        })
                        onActivated: index => App.theme.setTheme(index)
                        contentItem: Text {
                            leftPadding: 8
                            rightPadding: themeMenu.indicator.width
                            text: themeMenu.displayText
                            color: Style.secondary
                            font.family: Style.body.family
                            font.pixelSize: 14
                            font.weight: Font.Black
                            verticalAlignment: Text.AlignVCenter
                        }
                        FocusRing { control: themeMenu; anchors.margins: -1 }
                        delegate: ItemDelegate {
                            required property string modelData
                            required property int index
                            // Read by its name, chosen or not.
                            text: modelData
                            Accessible.name: modelData
                            Accessible.checkable: true
                            Accessible.checked: index === App.theme.themeType
                            width: themeMenu.width
                            highlighted: themeMenu.highlightedIndex === index
                            contentItem: Text {
                                text: modelData
                                color: Style.secondary
                                font.family: Style.body.family
                                font.pixelSize: 14
                                font.weight: Font.Black
                            }
                        }
                    }
                }

                // The account logged in with (none on the login page): its number, all but the last four
                // digits hidden, and with the local account service its password; then the logout.
                DrawerRow {
                    objectName: "accountRow"
                    visible: App.account.loggedIn
                    iconName: "accountCircle"
                    title: App.s.account
                    subtitle: App.account.maskedPhone + (App.account.localAccount
                                                         ? (App.account.maskedPhone !== "" ? " · " : "") + App.s.passwordAction
                                                         : "")
                    Accessible.name: [App.s.account,
                                      App.account.phoneTail !== "" ? App.s.accountPhoneEnding.arg(App.account.phoneTail) : "",
                                      App.account.localAccount ? App.s.passwordAction : ""].filter(t => t !== "").join(", ")
                    onClicked: {
                        if (!App.account.localAccount)
                            return
                        drawer.close()
                        passwordLoader.active = true
                        passwordLoader.item.open()
                    }
                    Loader {
                        id: passwordLoader
                        objectName: "passwordLoader"
                        active: false
                        sourceComponent: PasswordDialog {
                            onClosed: passwordLoader.active = false
                        }
                    }
                }
                DrawerRow {
                    objectName: "logoutRow"
                    visible: App.account.loggedIn
                    iconName: "logout"
                    title: App.s.logout
                    onClicked: {
                        drawer.close()
                        App.account.logout()
                    }
                }

                DrawerRow {
                    objectName: "exitRow"
                    iconName: "exitToApp"
                    title: App.s.exitApp
                    onClicked: App.exitApp(drawer.Window.window)
                }

                DrawerRow {
                    objectName: "historyRow"
                    iconName: "history"
                    title: App.s.history
                    onClicked: {
                        drawer.close()
                        historyLoader.active = true
                        historyLoader.item.open()
                    }
                    // Made when first opened, over the whole window, and gone again when closed.
                    Loader {
                        id: historyLoader
                        objectName: "historyLoader"
                        active: false
                        sourceComponent: HistoryView {
                            parent: drawer.Overlay.overlay
                            onClosed: historyLoader.active = false
                        }
                    }
                }

                Item { Layout.fillHeight: true }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    implicitHeight: 1
                    color: Style.colorOnSurface
                    opacity: 0.2
                }

                DrawerRow { objectName: "contactRow"; iconName: "phone"; title: App.s.contact; subtitle: MakerInfo.contactPhone }
                DrawerRow { objectName: "emailRow"; iconName: "email"; title: App.s.email; subtitle: MakerInfo.serviceEmail }
                DrawerRow {
                    objectName: "channelRow"
                    iconName: "liveTv"
                    title: App.s.channel
                    subtitle: App.s.channelLink
                    onClicked: App.openLink(MakerInfo.channelPage)
                }
                DrawerRow {
                    objectName: "websiteRow"
                    iconName: "home"
                    title: App.s.website
                    subtitle: MakerInfo.websiteAddress
                    onClicked: App.openLink(MakerInfo.websiteAddress)
                }

                // Dark modules on a white quiet zone in every theme (scanners read nothing else), framed
                // in the theme's primary colour.
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    implicitWidth: 128
                    implicitHeight: 128
                    radius: 6
                    color: Style.primary
                    QrCode {
                        objectName: "wechatQrCode"
                        anchors.centerIn: parent
                        width: 120
                        height: 120
                        quietZone: 10
                        text: MakerInfo.wechatContactLink
                        color: "#000000"
                        background: "#ffffff"
                    }
                }
                NamedText {
                    objectName: "wechatCaption"
                    Layout.alignment: Qt.AlignHCenter
                    text: App.s.wechat
                    color: Style.primary
                    font: Style.body
                }
            }
        }
    }
}
