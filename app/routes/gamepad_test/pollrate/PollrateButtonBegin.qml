import QtQuick
import Padbench

// Begin starts the sampler; while a run is on (or complete) the button reads Reset and empties
// the record. The label turns at once, before the sampler has started.
BeginButton {
    id: button
    property PollrateProvider provider
    readonly property bool showsReset: provider ? provider.btnReset : false

    objectName: "pollrateBegin"
    label: showsReset ? App.s.reset : App.s.begin
    callback: function () {
        const wasReset = button.showsReset
        if (wasReset)
            provider.reset()
        else
            provider.getStd()
        provider.btnReset = !wasReset
    }
}
