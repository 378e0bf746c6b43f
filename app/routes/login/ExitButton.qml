import QtQuick
import Padbench

// "退出", looking like the login button: ends the program at once with exit code 0, also while a
// login or code request is still waiting for the service.
LoginButton {
    text: App.s.loginExit
    onClicked: App.exitApp(Window.window)
}
