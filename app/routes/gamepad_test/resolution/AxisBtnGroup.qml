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
            // Four equal buttons as wide as the sample-count row (3 x 105) together, whatever the
            // language: a long label wraps inside its button instead of widening the row.
            delegate: SamplesButton {
                required property var modelData
                objectName: "axis" + modelData.axis
                width: 315 / 4
                height: 40
                leftPadding: 4
                rightPadding: 4
                topPadding: 2
                bottomPadding: 2
                labelPixelSize: 12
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
