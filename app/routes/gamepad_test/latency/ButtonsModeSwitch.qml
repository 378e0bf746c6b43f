import QtQuick
import Padbench

// The button check's two modes: the checklist, or the latency of one button timed with the rig.
// It lives in both pages and flips the holder's flag; the page index shows the page that goes with it.
Row {
    id: modes
    property LatencyProvider holder: null
    spacing: 4
    visible: holder !== null
    Accessible.role: Accessible.Grouping
    Accessible.name: App.s.latencyModes

    SamplesButton {
        objectName: "modeCheck"
        width: 96
        height: 26
        // The whole height drawn: with Material's insets the background is a 14 px strip, and the
        // label's descenders fall out of it.
        topInset: 0
        bottomInset: 0
        topPadding: 0
        bottomPadding: 0
        labelPixelSize: 12
        text: App.s.buttonsModeCheck
        value: false
        selected: modes.holder ? modes.holder.shown : false
        onClicked: if (modes.holder) modes.holder.shown = false
    }
    SamplesButton {
        objectName: "modeLatency"
        width: 96
        height: 26
        // The whole height drawn: with Material's insets the background is a 14 px strip, and the
        // label's descenders fall out of it.
        topInset: 0
        bottomInset: 0
        topPadding: 0
        bottomPadding: 0
        labelPixelSize: 12
        text: App.s.latencyTitle
        value: true
        selected: modes.holder ? modes.holder.shown : false
        onClicked: if (modes.holder) modes.holder.shown = true
    }
}
