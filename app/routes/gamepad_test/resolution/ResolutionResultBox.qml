import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Padbench

// The figures of the run: smallest, largest and mean pace, and the two resolutions they give.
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
}
