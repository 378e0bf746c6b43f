import QtQuick
import Padbench

// Begin starts the sampler, Reset stops it and empties the table. The label turns at the press,
// before the sampler is up, and stays at Reset after a complete run until pressed.
BeginButton {
    id: button
    property ResolutionProvider provider
    readonly property bool resetShown: provider ? provider.btnReset : false

    height: 40
    topInset: 0
    bottomInset: 0
    label: resetShown ? App.s.reset : App.s.begin
    callback: () => {
        const wasReset = button.resetShown
        if (wasReset)
            provider.reset()
        else
            provider.getStd()
        provider.btnReset = !wasReset
    }
}
