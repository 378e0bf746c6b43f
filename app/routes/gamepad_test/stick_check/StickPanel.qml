import QtQuick
import QtQuick.Layouts
import Padbench

// One stick: its plot, the centre and the range measurement, each with an instruction, Begin or
// Reset and its result, and the figures under them.
Column {
    id: panel
    property StickCheckHolder provider
    // 0 the left stick, 1 the right one.
    property int stickIndex: 0
    property string title
    // A stored run shown again: no Begin or Reset and no instructions, and a range sweep that was
    // not completed shows its figures rather than "measuring".
    property bool stored: false

    readonly property StickCheckStick stick: provider ? (stickIndex === 1 ? provider.right : provider.left) : null
    readonly property alias plot: plot
    readonly property alias centreButton: centreButton
    readonly property alias rangeButton: rangeButton
    readonly property alias verdict: verdict
    readonly property alias rangeStatus: rangeStatus

    // Texts of the figures, as shown.
    function percent(value) {
        return value.toFixed(1) + " %"
    }
    readonly property string meanText: stick && stick.centreState === 2 ? percent(stick.driftMean) : Style.noFigure
    readonly property string maxText: stick && stick.centreState === 2 ? percent(stick.driftMax) : Style.noFigure
    readonly property string errorText: !stick || stick.rangeState === 0 ? Style.noFigure
                                        : stick.circularityError < 0 ? App.s.incomplete
                                        : percent(stick.circularityError)
    readonly property string sectorsText: stick && stick.rangeState !== 0
                                          ? stick.sectorsReached + "/" + stick.sectorCount : Style.noFigure
    readonly property string turnsText: stick && stick.rangeState !== 0 ? stick.turns.toFixed(1) : Style.noFigure
    readonly property string xRangeText: stick && stick.rangeState !== 0
                                         ? stick.minX.toFixed(1) + " … " + percent(stick.maxX) : Style.noFigure
    readonly property string yRangeText: stick && stick.rangeState !== 0
                                         ? stick.minY.toFixed(1) + " … " + percent(stick.maxY) : Style.noFigure
    // By the 48-bin convention, and the outer dead zone along the edge.
    readonly property string error48Text: !stick || stick.rangeState === 0 ? Style.noFigure
                                          : stick.circularity48 < 0 ? App.s.incomplete
                                          : percent(stick.circularity48)
    // Sectors at full scale, and how far the stick gets in the sector it gets least far in.
    readonly property string fullScaleText: !stick || stick.rangeState === 0 ? Style.noFigure
                                            : stick.fullScaleSectors + "/" + stick.sectorCount
                                              + (stick.lowestSector >= 0 ? " · " + App.s.lowestSector + " "
                                                                           + percent(stick.lowestSector) : "")

    readonly property real plotSize: 200

    width: 420
    spacing: 12

    // A figure's title; its value (Value) is read out with it, "Mean offset: 0.3 %".
    component Label: Text {
        color: Style.colorOnSurface
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
    }
    component Value: Label {
        property string title
        Accessible.role: Accessible.StaticText
        Accessible.name: title + ": " + text
    }
    // The range figures' titles, set off from the centre figures.
    component RangeLabel: Label {
        Layout.leftMargin: 14
    }
    component Heading: NamedText {
        Accessible.role: Accessible.Heading
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 14
        font.weight: Font.Black
    }
    component Tip: NamedText {
        width: parent.width
        color: Style.secondary
        font.family: Style.body.family
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    NamedText {
        objectName: "title"
        Accessible.role: Accessible.Heading
        text: panel.title
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 18
        font.weight: Font.Black
    }

    Row {
        spacing: 16

        Rectangle {
            width: panel.plotSize
            height: panel.plotSize
            radius: 8
            color: Style.surfaceContainerLow
            border.color: Style.secondaryContainer
            border.width: 1

            StickPlot {
                id: plot
                objectName: "plot"
                // Read out as the stick and the range figures it draws.
                Accessible.role: Accessible.Chart
                Accessible.name: panel.title + ", " + App.s.sectors + " " + panel.sectorsText + ", "
                                 + App.s.circularityError + " " + panel.errorText
                anchors.fill: parent
                anchors.margins: 6
                provider: panel.provider
                stick: panel.stickIndex
                axisColor: Style.secondaryContainer
                circleColor: Style.secondary
                coverageColor: Qt.rgba(Style.primary.r, Style.primary.g, Style.primary.b, 0.16)
                outlineColor: Style.primary
                traceColor: Qt.rgba(Style.primary.r, Style.primary.g, Style.primary.b, 0.45)
                dotColor: Style.primary
            }
        }

        Column {
            width: panel.width - panel.plotSize - 16
            spacing: 6

            Heading { text: App.s.centreCheck }
            Tip { text: App.s.centreTips; visible: !panel.stored }
            Row {
                spacing: 12
                BeginButton {
                    id: centreButton
                    objectName: "centreButton"
                    // One of four Begin buttons of the page: named with its stick and measurement.
                    Accessible.name: label + ", " + panel.title + ", " + App.s.centreCheck
                    visible: !panel.stored
                    label: !panel.stick || panel.stick.centreState === 0 ? App.s.begin
                           : panel.stick.centreState === 1 ? App.s.stop : App.s.reset
                    callback: () => panel.stick.centreState !== 0 ? panel.provider.resetCentre(panel.stickIndex)
                                                                  : panel.provider.beginCentre(panel.stickIndex)
                }
                NamedText {
                    id: verdict
                    objectName: "verdict"
                    anchors.verticalCenter: parent.verticalCenter
                    text: !panel.stick || panel.stick.centreState === 0 ? ""
                          : panel.stick.centreState === 1 ? App.s.measuring
                          : panel.stick.driftOk ? App.s.noDrift : App.s.drifting
                    width: parent.parent.width - (centreButton.visible ? centreButton.width + parent.spacing : 0)
                    elide: Text.ElideRight
                    color: panel.stick && panel.stick.centreState === 2 && !panel.stick.driftOk ? Style.error
                                                                                              : Style.primary
                    font.family: Style.body.family
                    font.pixelSize: 14
                    font.weight: Font.Black
                }
            }
            Item { width: 1; height: 4 }
            Heading { text: App.s.rangeCheck }
            Tip { text: App.s.rangeTips; visible: !panel.stored }
            Row {
                spacing: 12
                BeginButton {
                    id: rangeButton
                    objectName: "rangeButton"
                    Accessible.name: label + ", " + panel.title + ", " + App.s.rangeCheck
                    visible: !panel.stored
                    label: !panel.stick || panel.stick.rangeState === 0 ? App.s.begin
                           : panel.stick.rangeState === 1 ? App.s.stop : App.s.reset
                    callback: () => panel.stick.rangeState !== 0 ? panel.provider.resetRange(panel.stickIndex)
                                                                 : panel.provider.beginRange(panel.stickIndex)
                }
                NamedText {
                    id: rangeStatus
                    objectName: "rangeStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    text: !panel.stick || panel.stick.rangeState === 0 ? ""
                          : panel.stick.rangeState === 1 && !panel.stored ? App.s.measuring : panel.errorText
                    width: parent.parent.width - (rangeButton.visible ? rangeButton.width + parent.spacing : 0)
                    elide: Text.ElideRight
                    color: Style.primary
                    font.family: Style.body.family
                    font.pixelSize: 14
                    font.weight: Font.Black
                }
            }
        }
    }

    GridLayout {
        objectName: "figures"
        columns: 4
        columnSpacing: 10
        rowSpacing: 4

        // The value columns keep their width whatever they show, so nothing moves as figures come.
        Label { text: App.s.meanOffset }
        Value { objectName: "meanValue"; title: App.s.meanOffset; text: panel.meanText; Layout.preferredWidth: 60 }
        RangeLabel { text: App.s.circularityError }
        Value { objectName: "errorValue"; title: App.s.circularityError; text: panel.errorText; Layout.preferredWidth: 110 }

        Label { text: App.s.maxOffset }
        Value { objectName: "maxValue"; title: App.s.maxOffset; text: panel.maxText }
        RangeLabel { text: App.s.sectors }
        Value {
            objectName: "sectorsValue"
            title: App.s.sectors
            text: panel.sectorsText
            color: panel.stick && panel.stick.rangeState !== 0 && panel.stick.sectorsReached < panel.stick.sectorCount
                   ? Style.error : Style.colorOnSurface
        }

        Label { text: App.s.driftLimit }
        Value { objectName: "limitValue"; title: App.s.driftLimit; text: panel.percent(panel.stick ? panel.stick.driftLimit : 5) }
        RangeLabel { text: App.s.turns }
        Value { objectName: "turnsValue"; title: App.s.turns; text: panel.turnsText }

        Item { Layout.columnSpan: 2; implicitHeight: 1 }
        RangeLabel { text: App.s.xRange }
        Value { objectName: "xRangeValue"; title: App.s.xRange; text: panel.xRangeText }

        Item { Layout.columnSpan: 2; implicitHeight: 1 }
        RangeLabel { text: App.s.yRange }
        Value { objectName: "yRangeValue"; title: App.s.yRange; text: panel.yRangeText }

        Item { Layout.columnSpan: 2; implicitHeight: 1 }
        RangeLabel { text: App.s.circularity48 }
        Value { objectName: "error48Value"; title: App.s.circularity48; text: panel.error48Text }

        Item { Layout.columnSpan: 2; implicitHeight: 1 }
        RangeLabel { text: App.s.fullScaleSectors }
        Value { objectName: "fullScaleValue"; title: App.s.fullScaleSectors; text: panel.fullScaleText }
    }
}
