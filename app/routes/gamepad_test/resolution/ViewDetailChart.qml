import QtQuick
import QtQuick.Controls
import Padbench

// Opens the large chart over the whole window for the page's holder; the page and its run go on
// underneath. Each opening builds a new large chart, so it starts from the full window.
BeginButton {
    id: button
    property ResolutionProvider provider
    // The large chart while it is open.
    property JoystickChartBig opened: null

    objectName: "viewDetailChart"
    label: App.s.viewDetailChart
    callback: () => {
        opened = bigChart.createObject(Overlay.overlay, { provider: button.provider })
        opened.open()
    }

    // The large chart runs in this button's context: it goes with the page.
    Component.onDestruction: if (opened) opened.destroy()

    Component {
        id: bigChart
        JoystickChartBig {
            // The keyboard goes back to the button that opened the view.
            onClosed: {
                button.forceActiveFocus(Qt.PopupFocusReason)
                destroy()
            }
        }
    }
}
