import QtQuick
import QtQuick.Layouts
import Padbench

// The figures of the completed run: the nearest standard rate large, as the answer to "which rate
// is it?", then one labelled row per figure, the 3-sigma outliers with the long and bunched
// intervals beside them and what those two mean.
Rectangle {
    id: card
    property PollrateProvider provider
    property PollrateDistribution distribution: provider ? provider.distribution : null

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Style.surfaceContainerLow

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 6

        NamedText {
            objectName: "figuresTitle"
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
            text: App.s.distributionFigures
            color: Style.colorOnSurface
            font: Style.body
            elide: Text.ElideRight
        }
        Text {
            objectName: "standardRate"
            Accessible.role: Accessible.StaticText
            Accessible.name: text + ", " + standardCaption.text
            Layout.fillWidth: true
            text: card.distribution ? card.distribution.standardRateText : "----"
            color: Style.primary
            font.family: Style.body.family
            font.pixelSize: 34
            font.weight: Font.Black
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 16
        }
        Text {
            id: standardCaption
            Layout.fillWidth: true
            text: card.distribution && card.distribution.ratesByPadClock ? App.s.standardClassByPadClock : App.s.standardClass
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        // The sampler's own floor, when it told it, and what it means for this rate.
        Text {
            objectName: "floorText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            visible: text !== ""
            // The text comes from the run; App.s in the binding renews it when the language changes.
            // A number keeps its unit on its line ("1000 MHz" is never broken before "MHz").
            text: (App.s.standardClass, card.distribution ? card.distribution.floorText : "")
                  .replace(/(\d) (µs|MHz|ms)/g, "$1\u00a0$2")
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "floorWarning"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            visible: text !== ""
            text: (App.s.standardClass, card.distribution ? card.distribution.floorWarning : "")
            color: Style.error
            font.family: Style.body.family
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            height: 1
            color: Style.secondary
        }

        Repeater {
            model: card.distribution ? [
                { name: "medianRate", label: App.s.medianRate, value: card.distribution.medianRateText },
                { name: "rateDistance", label: App.s.rateDistance, value: card.distribution.rateDistanceText },
                { name: "median", label: App.s.median, value: card.distribution.medianText },
                { name: "p1", label: App.s.percentile1, value: card.distribution.p1Text },
                { name: "p99", label: App.s.percentile99, value: card.distribution.p99Text },
                { name: "standardDeviation", label: App.s.standardDeviation,
                  value: card.distribution.standardDeviationText },
                { name: "jitter", label: App.s.jitter, value: card.distribution.jitterText },
                { name: "stability", label: App.s.stability, value: card.distribution.stabilityText },
                { name: "outliers", label: App.s.outliers, value: card.distribution.outliersText,
                  alert: card.distribution.outlierCount > 0 },
                // Beside the 3-sigma outliers, two counts by the median that see gaps the SD hides.
                { name: "longIntervals", label: App.s.longIntervals, value: card.distribution.longText,
                  alert: card.distribution.longCount > 0 },
                { name: "bunchedIntervals", label: App.s.bunchedIntervals, value: card.distribution.bunchedText,
                  alert: card.distribution.bunchedCount > 0 },
            ] : []
            delegate: RowLayout {
                required property var modelData
                objectName: modelData.name
                readonly property string label: modelData.label
                readonly property string value: modelData.value
                Layout.fillWidth: true
                spacing: 8
                // Read as one line, label and value ("Median: 0.994 ms").
                Accessible.role: Accessible.StaticText
                Accessible.name: label + ": " + value
                // A label with its rule ("Long (≥ 1.5 × median)") may take two lines.
                Text {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.label
                    color: Style.colorOnSurface
                    font.family: Style.body.family
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "value"
                    text: modelData.value
                    color: modelData.alert ? Style.error : Style.colorOnSurface
                    font: Style.body
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
        // What the two counts by the median mean.
        Text {
            objectName: "robustCountsRule"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            visible: card.distribution !== null
            Layout.fillWidth: true
            text: App.s.robustCountsRule
            color: Style.colorOnSurface
            font.family: Style.body.family
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }
}
