import QtQuick
import Padbench

// Begin starts the sampler; while the run goes on the button reads Stop, which stops it and keeps
// the rows; a complete run reads Reset, which empties the table. The label turns at the press,
// before the sampler is up, and stays at Reset after a complete run until pressed.
BeginButton {
    id: button
    property ResolutionProvider provider
    readonly property bool resetShown: provider ? provider.btnReset : false

    height: 40
    topInset: 0
    bottomInset: 0
    label: !resetShown ? App.s.begin : provider.running ? App.s.stop : App.s.reset
    callback: () => {
        if (provider.running) {
            provider.stop()
            return
        }
        const wasReset = button.resetShown
        if (wasReset)
            provider.reset()
        else
            provider.getStd()
        provider.btnReset = !wasReset
    }
}
