import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The figures of the run: smallest, largest and mean pace, and the two resolutions they give; at
// the foot, when samples were lost, how many came in.
Pane {
    id: box
    property ResolutionProvider provider

    width: 600
    height: 100
    padding: 0
    Material.elevation: 1
    Material.background: Style.surface

    component Divider: DividerVertical {
        anchors.verticalCenter: parent.verticalCenter
        barWidth: 1
        barHeight: 20
    }

    Row {
        anchors.centerIn: parent
        ResultCard { objectName: "minPace"; title: App.s.minPace; value: String(box.provider.minPace) }
        Divider {}
        ResultCard { objectName: "maxPace"; title: App.s.maxPace; value: String(box.provider.maxPace) }
        Divider {}
        ResultCard { objectName: "avgPace"; title: App.s.avgPace; value: String(box.provider.avgPace) }
        Divider {}
        ResultCard { objectName: "singleLevel"; title: App.s.minResolution; value: String(box.provider.singleLevel) }
        Divider {}
        ResultCard {
            objectName: "singleLevelAvg"
            title: App.s.avgResolution
            value: String(box.provider.singleLevelAvg)
        }
    }
    Text {
        objectName: "samplesText"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        visible: text !== ""
        text: box.provider.samplesText
        color: Style.error
        font.family: Style.body.family
        font.pixelSize: 12
    }
}
