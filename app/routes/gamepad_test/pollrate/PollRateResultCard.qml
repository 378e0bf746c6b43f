import QtQuick
import Padbench

// The five figures of the run, each with its placeholder until it can be told; under them how
// many samples came in when some were lost, and which figure to quote as the pad's rate.
Rectangle {
    id: card
    property PollrateProvider provider

    implicitWidth: row.implicitWidth + 32
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Style.surfaceContainerLow

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4
        Row {
            id: row
            ResultCard { objectName: "outliersCard"; title: App.s.outliers; value: card.provider.outliersText }
            DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
            ResultCard { objectName: "maxCard"; title: App.s.max; value: card.provider.maxText }
            DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
            ResultCard { objectName: "minCard"; title: App.s.min; value: card.provider.minText }
            DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
            ResultCard { objectName: "avgCard"; title: App.s.avg; value: card.provider.avgText }
            DividerVertical { barWidth: 1; barHeight: 20; anchors.verticalCenter: parent.verticalCenter }
            ResultCard { objectName: "rateCard"; title: App.s.meanRate; value: card.provider.rateText }
        }
        NamedText {
            objectName: "samplesText"
            width: row.width
            visible: text !== ""
            text: card.provider.samplesText
            color: Style.error
            font.family: Style.body.family
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        NamedText {
            objectName: "quoteRate"
            width: row.width
            text: App.s.quoteRate
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
