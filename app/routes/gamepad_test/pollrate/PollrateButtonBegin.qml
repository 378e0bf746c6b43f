import QtQuick
import Padbench

// Begin starts the sampler; while the run goes on the button reads Stop, which stops it and keeps
// the rows (Begin then starts over); a complete run reads Reset, which empties the record. The label turns at once, before the
// sampler has started.
BeginButton {
    id: button
    property PollrateProvider provider
    readonly property bool showsReset: provider ? provider.btnReset : false

    objectName: "pollrateBegin"
    label: !showsReset ? App.s.begin : provider.running ? App.s.stop : App.s.reset
    callback: function () {
        if (provider.running) {
            provider.stop()
            return
        }
        const wasReset = button.showsReset
        if (wasReset)
            provider.reset()
        else
            provider.getStd()
        provider.btnReset = !wasReset
    }
}
