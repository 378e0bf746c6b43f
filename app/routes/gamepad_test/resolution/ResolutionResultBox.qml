import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The figures of the run: smallest, largest and mean pace, and the two resolutions they give; at
// the foot, when samples were lost, how many came in.
Pane {
    id: box
    property ResolutionProvider provider

    width: 5 * 130 + 4 + 16
    height: 76
    padding: 0
    Material.elevation: 1
    Material.background: Style.surface

    // The placeholder until the run has its first pace.
    function figure(number) {
        return provider && provider.receivedCount > 1 ? String(number) : Style.noFigure
    }

    // Wide enough for every title on one line, in either language, so that the values line up.
    component Card: ResultCard { width: 130 }
    component Divider: DividerVertical {
        anchors.verticalCenter: parent.verticalCenter
        barWidth: 1
        barHeight: 20
    }

    Row {
        anchors.centerIn: parent
        Card { objectName: "minPace"; title: App.s.minPace; value: box.figure(box.provider.minPace) }
        Divider {}
        Card { objectName: "maxPace"; title: App.s.maxPace; value: box.figure(box.provider.maxPace) }
        Divider {}
        Card { objectName: "avgPace"; title: App.s.avgPace; value: box.figure(box.provider.avgPace) }
        Divider {}
        Card { objectName: "singleLevel"; title: App.s.minResolution; value: box.figure(box.provider.singleLevel) }
        Divider {}
        Card {
            objectName: "singleLevelAvg"
            title: App.s.avgResolution
            value: box.figure(box.provider.singleLevelAvg)
        }
    }
    NamedText {
        objectName: "samplesText"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        visible: text !== ""
        text: box.provider.samplesText
        color: Style.error
        font.family: Style.body.family
        font.pixelSize: 12
    }
}
