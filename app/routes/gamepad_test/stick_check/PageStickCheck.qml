import QtQuick
import Padbench

// The stick check page: the pad under test's two sticks side by side, each with its live plot and
// its two measurements. The page owns its holder; leaving the page ends both measurements, and
// coming back starts over. Begin without a pad, and a measurement abandoned because the pad went,
// are told in the notice bar.
Item {
    id: page
    readonly property StickCheckHolder provider: App.createStickCheck(page)
    readonly property alias leftPanel: leftPanel
    readonly property alias rightPanel: rightPanel
    readonly property alias padLabel: padLabel
    readonly property alias body: body

    Connections {
        target: page.provider
        function onNeedsPad() { Notice.snackBar(page, App.s.stickCheckNeedsPad) }
        function onAbandoned(unplugged) {
            Notice.snackBar(page, unplugged ? App.s.stickCheckAbandonedUnplugged : App.s.stickCheckAbandonedChanged)
        }
    }

    // Which measurements are shown: centre and range, the dead zones, snapback, the triggers.
    // Measurements keep running while another section is shown.
    property int section: 0
    onSectionChanged: provider.publish()

    // The plots ask for a frame and publish the holder's figures once per frame; the triggers'
    // section has no plot, so it waits a frame's time itself.
    Timer {
        id: triggerFrame
        interval: 16
        onTriggered: page.provider.publish()
    }
    Connections {
        target: page.provider
        function onPending() {
            if (page.section === 3 && !triggerFrame.running)
                triggerFrame.start()
        }
    }
    readonly property alias sectionBar: sectionBar
    readonly property alias deadZonePanels: deadZoneRow
    readonly property alias snapbackPanels: snapbackRow
    readonly property alias triggerPanels: triggerRow

    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.stickCheck

        PadUnderTestLabel {
            id: padLabel
            x: 20
            y: 4
            width: parent.width - 40
        }

        Row {
            id: sectionBar
            objectName: "sectionBar"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 26
            spacing: 8
            Accessible.role: Accessible.PageTabList
            Accessible.name: App.s.stickSections
            Repeater {
                model: [App.s.stickSectionRange, App.s.stickSectionDeadZones, App.s.stickSectionSnapback,
                        App.s.stickSectionTriggers]
                delegate: SamplesButton {
                    required property int index
                    required property string modelData
                    objectName: "section" + index
                    width: 170
                    height: 32
                    text: modelData
                    value: index
                    selected: page.section
                    onClicked: page.section = index
                }
            }
        }

        // A column of the four sections, one shown at a time: as tall as the one shown, for the
        // body to scroll over it in a short window.
        Column {
            id: sections
            anchors.horizontalCenter: parent.horizontalCenter
            y: sectionBar.y + sectionBar.height + 12
            width: 868

            Row {
                id: rangeRow
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.section === 0
                spacing: 0

                StickPanel {
                    id: leftPanel
                    objectName: "leftPanel"
                    provider: page.provider
                    stickIndex: 0
                    title: App.s.leftStick
                }
                DividerVertical { barWidth: 2; barHeight: leftPanel.height; leftMargin: 14; rightMargin: 14 }
                StickPanel {
                    id: rightPanel
                    objectName: "rightPanel"
                    provider: page.provider
                    stickIndex: 1
                    title: App.s.rightStick
                }
            }

            Row {
                id: deadZoneRow
                objectName: "deadZoneRow"
                readonly property alias leftStick: leftDeadZone
                readonly property alias rightStick: rightDeadZone
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.section === 1
                DeadZonePanel {
                    id: leftDeadZone
                    objectName: "leftDeadZone"
                    provider: page.provider
                    stickIndex: 0
                    title: App.s.leftStick
                }
                DividerVertical { barWidth: 2; barHeight: leftDeadZone.height; leftMargin: 14; rightMargin: 14 }
                DeadZonePanel {
                    id: rightDeadZone
                    objectName: "rightDeadZone"
                    provider: page.provider
                    stickIndex: 1
                    title: App.s.rightStick
                }
            }

            Row {
                id: snapbackRow
                objectName: "snapbackRow"
                readonly property alias leftStick: leftSnapback
                readonly property alias rightStick: rightSnapback
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.section === 2
                SnapbackPanel {
                    id: leftSnapback
                    objectName: "leftSnapback"
                    provider: page.provider
                    stickIndex: 0
                    title: App.s.leftStick
                }
                DividerVertical { barWidth: 2; barHeight: leftSnapback.height; leftMargin: 14; rightMargin: 14 }
                SnapbackPanel {
                    id: rightSnapback
                    objectName: "rightSnapback"
                    provider: page.provider
                    stickIndex: 1
                    title: App.s.rightStick
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.section === 3
                spacing: 16
                Row {
                    id: triggerRow
                    objectName: "triggerRow"
                    readonly property alias leftTrigger: leftTriggerPanel
                    readonly property alias rightTrigger: rightTriggerPanel
                    TriggerResolutionPanel {
                        id: leftTriggerPanel
                        objectName: "leftTrigger"
                        provider: page.provider
                        triggerIndex: 0
                        title: App.s.triggerLeft
                    }
                    DividerVertical { barWidth: 2; barHeight: leftTriggerPanel.height; leftMargin: 14; rightMargin: 14 }
                    TriggerResolutionPanel {
                        id: rightTriggerPanel
                        objectName: "rightTrigger"
                        provider: page.provider
                        triggerIndex: 1
                        title: App.s.triggerRight
                    }
                }
                NamedText {
                    objectName: "sdlNote"
                    width: triggerRow.width
                    text: App.s.triggerSdlNote
                    color: Style.secondary
                    font.family: Style.body.family
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
