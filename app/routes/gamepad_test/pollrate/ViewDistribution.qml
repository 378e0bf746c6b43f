import QtQuick
import QtQuick.Controls
import Padbench

// Opens the distribution view of the completed run over the whole window. Each opening builds a
// new view; it goes with the page.
BeginButton {
    id: button
    property PollrateProvider provider
    // The distribution view while it is open.
    property PollrateDistributionView opened: null

    objectName: "viewDistribution"
    label: App.s.viewDistribution
    callback: () => {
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
