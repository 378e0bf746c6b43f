import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// Opens the distribution view of the completed run over the whole window. Each opening builds a
// new view; it goes with the page.
Button {
    id: button
    property PollrateProvider provider
    // The distribution view while it is open.
    property PollrateDistributionView opened: null

    objectName: "viewDistribution"
    text: App.s.viewDistribution
    Material.background: Style.primary
    Material.foreground: Style.colorOnPrimary
    Material.elevation: 10
    topInset: 0
    bottomInset: 0
    height: 36

    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    onClicked: {
        opened = distributionView.createObject(Overlay.overlay, { provider: button.provider })
        opened.open()
    }

    Component.onDestruction: if (opened) opened.destroy()

    Component {
        id: distributionView
        PollrateDistributionView {
            // The keyboard goes back to the button that opened the view.
            onClosed: {
                button.forceActiveFocus(Qt.PopupFocusReason)
                destroy()
            }
        }
    }
}
