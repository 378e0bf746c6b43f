import QtQuick
import Padbench

// The five figures of the run, each with its placeholder until it can be told.
Rectangle {
    id: card
    property PollrateProvider provider

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Style.surfaceContainerLow

    Row {
        id: row
        anchors.centerIn: parent
        ResultCard { objectName: "outliersCard"; title: App.s.outliers; value: card.provider.outliersText }
        DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
        ResultCard { objectName: "maxCard"; title: App.s.max; value: card.provider.maxText }
        DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
        ResultCard { objectName: "minCard"; title: App.s.min; value: card.provider.minText }
        DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
        ResultCard { objectName: "avgCard"; title: App.s.avg; value: card.provider.avgText }
        DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
        ResultCard { objectName: "rateCard"; title: App.s.pollrate; value: card.provider.rateText }
    }
}
