import QtQuick
import Padbench

// The left half of the login page: on primary, the logo at its natural size and, 30 below it,
// the slogan in primary container.
Rectangle {
    color: Style.primary

    Item {
        anchors.fill: parent
        anchors.margins: 16

        Column {
            anchors.centerIn: parent
            spacing: 30

            Logo {
                objectName: "loginLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 275.34
                height: 133
                logoColor: Style.primaryContainer
                stripColor: Style.primary
            }
            NamedText {
                objectName: "slogan"
                anchors.horizontalCenter: parent.horizontalCenter
                text: App.s.loginSlogan
                color: Style.primaryContainer
                font.family: Style.body.family
                font.weight: Style.body.weight
                font.pixelSize: 20
            }
        }
    }
}
