import QtQuick
import QtQuick.Controls
import Padbench

// The intervals of the run, one 30-pixel row per sample in a 300-pixel view. The view follows
// the run so that the row of the latest sample is its bottom row; once the run is complete the
// outliers are marked and the notice asks for a reset and offers to save the data.
Column {
    id: list
    property PollrateProvider provider
    readonly property alias view: view

    readonly property int rowHeight: 30
    readonly property int indexWidth: 100
    readonly property int durationWidth: 110
    readonly property int markWidth: 90
    // Every other row's tint, made once rather than for each row as it scrolls into view.
    readonly property color stripeColor: Qt.alpha(Style.secondaryContainer, 0.5)

    width: indexWidth + durationWidth + markWidth

    // Brings the latest row to the bottom edge (the top while fewer than ten rows are in).
    function follow() {
        if (!provider)
            return
        const top = Math.max(0, Math.min(provider.receivedCount * rowHeight - view.height,
                                         view.contentHeight - view.height))
        view.contentY = view.originY + top
    }
    // A complete run: the notice with the Save Data action stays until the user closes it or the
    // run ends (Reset, another sample count, leaving the page). Saving shows where the file went
    // for a moment; the notice then comes back, so the run can be saved again.
    readonly property alias completionNotice: completionNotice
    StandingNotice {
        id: completionNotice
        shown: list.provider !== null && list.provider.complete
        text: App.s.alreadyGenerateDataToList
        actionText: App.s.saveDataToLocal
        onActionTriggered: list.provider.distribution.saveDataToLocal()
    }
    Connections {
        target: list.provider ? list.provider.distribution : null
        function onSaveFinished(saved, notice, folder) {
            const target = list.provider.distribution
            Notice.saveOutcome(list, saved, notice, folder, () => target.saveDataToLocal())
        }
    }

    // Scrolling moves rows in and out of the view, which lays out their texts: while a run streams,
    // every row in view is a new one at each step (a 1000 Hz pad brings 16 rows a frame), so the
    // view follows at most 30 times a second, on a steady beat while new rows keep coming (a list
    // that changes whole at each step reads the same at 30 steps a second as at 60, and costs half),
    // however the sampler's lines are spread over event-loop passes. A reset goes back to the top
    // at once.
    property bool followPending: false
    Timer {
        id: followTimer
        interval: 33
        repeat: true
        onTriggered: {
            if (list.followPending) {
                list.followPending = false
                list.follow()
            } else {
                stop()
            }
        }
    }
    function followSoon() {
        followPending = true
        if (!followTimer.running)
            followTimer.start()
    }
    // A page that comes back to a run shows its latest rows, as when it was left.
    Component.onCompleted: if (provider !== null && provider.receivedCount > 0) followSoon()
    Connections {
        target: list.provider
        function onReceivedCountChanged() {
            if (list.provider.receivedCount === 0) {
                list.followPending = false
                followTimer.stop()
                list.follow()
            } else {
                list.followSoon()
            }
        }
    }
    // A change of language redraws the page: a complete run shows its notice again.
    Connections {
        target: App.s
        function onTextsChanged() { completionNotice.show() }
    }

    Rectangle {
        objectName: "durationHeader"
        width: list.width
        height: list.rowHeight
        color: Style.secondaryContainer
        Row {
            anchors.fill: parent
            Repeater {
                model: [{ text: App.s.index, width: list.indexWidth }, { text: App.s.duration, width: list.durationWidth }]
                delegate: NamedText {
                    required property var modelData
                    Accessible.role: Accessible.ColumnHeader
                    width: modelData.width
                    height: parent.height
                    text: modelData.text
                    color: Style.colorOnSecondaryContainer
                    font.family: Style.body.family
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }

    ListView {
        id: view
        objectName: "durationView"
        width: list.width
        height: 300
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.provider ? list.provider.durationList : null
        ScrollBar.vertical: ScrollBar { Accessible.name: App.s.intervalListName }
        // The rows are drawn as they scroll into view, and only those: while a run streams, the
        // view moves by a screenful or more each frame, so rows made ahead of it above and below
        // (the default cache of 320 pixels each way) would be laid out only to be moved away again.
        reuseItems: true
        cacheBuffer: 0
        // The view's bottom edge is where the next row begins while the view follows the run; by
        // default that row is made too, unseen, and re-read with every batch of samples.
        displayMarginEnd: -1

        // A pad that does not move: what to do, until the first sample comes.
        Rectangle {
            objectName: "stillPadNotice"
            parent: view
            anchors.centerIn: parent
            width: parent.width - 20
            height: stillText.implicitHeight + 20
            radius: 8
            z: 2
            visible: list.provider !== null && list.provider.waitingForMovement
            // Announced as it comes up.
            Accessible.role: Accessible.Notification
            Accessible.name: stillText.text
            color: Style.secondaryContainer
            Text {
                id: stillText
                anchors.centerIn: parent
                width: parent.width - 20
                text: list.provider !== null && list.provider.runMethod === "sensor" ? App.s.sensorSilent : App.s.moveLeftStick
                color: Style.colorOnSecondaryContainer
                font: Style.body
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }

        delegate: Rectangle {
            required property int index
            required property int number
            required property string duration
            required property bool outlier
            required property string spoken

            width: ListView.view.width
            height: list.rowHeight
            // Read as "3: 1.949 ms, Outliers".
            Accessible.role: Accessible.ListItem
            Accessible.name: outlier ? spoken + ", " + App.s.outliers : spoken
            color: index % 2 === 1 ? list.stripeColor : "transparent"

            Row {
                anchors.fill: parent
                Text {
                    objectName: "number"
                    width: list.indexWidth
                    height: parent.height
                    text: number
                    color: Style.colorOnSurface
                    font: Style.body
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Text {
                    objectName: "duration"
                    width: list.durationWidth
                    height: parent.height
                    text: duration
                    color: Style.colorOnSurface
                    font: Style.body
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Text {
                    objectName: "outlierMark"
                    width: list.markWidth
                    height: parent.height
                    visible: outlier
                    text: App.s.outliers
                    color: Style.error
                    font: Style.body
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
