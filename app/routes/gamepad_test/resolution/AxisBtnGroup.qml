import QtQuick
import Padbench

// The tested axis: left X, right X, left Y, right Y. Choosing one, also the chosen one and also
// during a run, stops the run and starts an empty table.
Column {
    id: group
    property ResolutionProvider provider
    property int selected: 0

    function choose(axis) {
        selected = axis
        provider.testAxis = axis
        provider.reset()
        if (provider.btnReset)
            provider.btnReset = false
    }

    spacing: 4

    TipsView { text: App.s.chooseAxis }
    Row {
        Repeater {
            model: [
                { axis: 0, label: App.s.lsX },
                { axis: 2, label: App.s.rsX },
                { axis: 1, label: App.s.lsY },
                { axis: 3, label: App.s.rsY }
            ]
            // Four equal buttons across the group, each wide enough for its label on one line.
            delegate: SamplesButton {
                required property var modelData
                objectName: "axis" + modelData.axis
                width: group.width / 4
                height: 36
                leftPadding: 4
                rightPadding: 4
                labelPixelSize: 13
                topInset: 0
                bottomInset: 0
                text: modelData.label
                value: modelData.axis
                selected: group.selected
                onClicked: group.choose(modelData.axis)
            }
        }
    }
}
