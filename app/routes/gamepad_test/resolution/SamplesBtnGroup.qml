import QtQuick
import Padbench

// The sample count of the next run: 500, 1000 or 1500, in three equal buttons across the group. Choosing one stops a running test and
// starts an empty table of exactly that many entries. "1000" shows chosen from the start while the
// holder's first table has 1001 entries.
Column {
    id: group
    property ResolutionProvider provider
    property int selected: 1000

    function choose(count) {
        selected = count
        provider.sampleCount = count
        provider.reset()
        if (provider.btnReset)
            provider.btnReset = false
    }

    spacing: 4

    TipsView { text: App.s.samples }
    Row {
        Repeater {
            model: [500, 1000, 1500]
            delegate: SamplesButton {
                required property int modelData
                objectName: "samples" + modelData
                width: group.width / 3
                height: 36
                topInset: 0
                bottomInset: 0
                text: modelData
                value: modelData
                selected: group.selected
                onClicked: group.choose(modelData)
            }
        }
    }
}
