import QtQuick
import Padbench

// The sample count of the next run: 1000, 2000 or 3000. Choosing one stops a running test and
// starts an empty record of the new size.
Row {
    id: group
    property PollrateProvider provider
    property int selected: 1000

    function choose(count) {
        selected = count
        if (provider.btnReset)
            provider.btnReset = false
        provider.sampleCount = count
        provider.reset()
    }

    Repeater {
        model: [1000, 2000, 3000]
        delegate: SamplesButton {
            required property int modelData
            objectName: "samples" + modelData
            width: 80
            text: modelData
            value: modelData
            selected: group.selected
            onClicked: group.choose(modelData)
        }
    }
}
