import QtQuick
import Padbench

// The button check page: a drawing of the pad under test in which every button it has lights up
// while pressed, both sticks as dots, both triggers as travel bars, the checklist ("n of m
// checked", each button still to be pressed marked) and chatter flagged per button. The page owns
// its holder; leaving the page drops it, and coming back starts over. A device that SDL does not
// map shows its raw buttons and axes by number.
Item {
    id: page
    // The latency mode's holder, from the test screen; its switch sits at the top right.
    property LatencyProvider holder: null
    readonly property ButtonCheckProvider provider: App.createButtonCheck(page)
    readonly property var buttons: provider.buttons
    readonly property PadUnderTest pad: App.padUnderTest
    readonly property alias checkedText: checkedText
    readonly property alias resetButton: resetButton
    readonly property alias chatterText: chatterText
    readonly property alias body: pageBody

    function entry(b) {
        return b < buttons.length ? buttons[b] : ({})
    }

    readonly property string chatterSummary: {
        const list = []
        for (const e of buttons)
            if (e.has && e.chatter > 0)
                list.push((e.label || App.s.buttonsTouchpad) + " ×" + e.chatter)
        return list.length === 0 ? App.s.buttonsChatterNone
                                 : App.s.buttonsChatterSome.arg(provider.chatterCount).arg(list.join(", "))
    }

    component Heading: NamedText {
        Accessible.role: Accessible.Heading
        color: Style.primary
        font.family: Style.body.family
        font.pixelSize: 16
        font.weight: Font.Black
    }
    component Small: NamedText {
        color: Style.secondary
        font.family: Style.body.family
        font.pixelSize: 12
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    PageBody {
        id: pageBody
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.buttonsTest

        PadUnderTestLabel {
            id: padLabel
            x: 20
            y: 7
            width: parent.width - 40
        }
        ButtonsModeSwitch {
            x: parent.width - width - 20
            y: 2
            holder: page.holder
        }

        // The checklist's state, the pad's type and Reset.
        Item {
            id: header
            x: 20
            y: 30
            width: parent.width - 40
            height: 44
            visible: page.provider.hasPad

            Small {
                objectName: "typeText"
                anchors.verticalCenter: parent.verticalCenter
                width: 250
                // SDL_CONTROLLER_TYPE_VIRTUAL is 6.
                text: App.s.buttonsType.arg(page.provider.typeName !== "" ? page.provider.typeName
                                            : page.provider.mapped && page.provider.padType === 6 ? App.s.buttonsTypeVirtual
                                            : App.s.buttonsTypeUnknown)
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }
            Text {
                id: checkedText
                objectName: "checkedText"
                anchors.centerIn: parent
                text: App.s.buttonsChecked.arg(page.provider.checkedCount).arg(page.provider.totalCount)
                color: page.provider.totalCount > 0 && page.provider.checkedCount === page.provider.totalCount
                       ? Style.primary : Style.colorOnSurface
                font.family: Style.body.family
                font.pixelSize: 22
                font.weight: Font.Black
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            BeginButton {
                id: resetButton
                objectName: "resetButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: App.s.reset
                callback: () => page.provider.reset()
            }
        }

        Small {
            objectName: "hint"
            x: 20
            y: 76
            width: 540
            visible: page.provider.hasPad
            horizontalAlignment: Text.AlignHCenter
            text: !page.provider.mapped ? App.s.buttonsUnmapped
                  : page.provider.totalCount > 0 && page.provider.checkedCount === page.provider.totalCount
                    ? App.s.buttonsAllChecked : App.s.buttonsHint
            color: page.provider.mapped ? Style.secondary : Style.error
        }

        // The pad as SDL maps it, every button at its place.
        Item {
            id: drawing
            objectName: "drawing"
            x: 20
            y: 112
            width: 540
            height: 400
            visible: page.provider.hasPad && page.provider.mapped

            // A stick: its well, which is its click button, and its position as a dot.
            component StickWell: Item {
                id: well
                property int button
                property real stickX: 0
                property real stickY: 0
                width: 84
                height: 84
                PadButton {
                    anchors.fill: parent
                    round: true
                    showLabel: false
                    entry: page.entry(well.button)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 68
                    height: 68
                    radius: 34
                    color: "transparent"
                    border.width: 1
                    border.color: Style.secondary
                    opacity: 0.5
                }
                Rectangle {
                    objectName: "stickDot"
                    width: 14
                    height: 14
                    radius: 7
                    x: well.width / 2 - 7 + Math.max(-1, Math.min(1, well.stickX / 32767)) * 27
                    y: well.height / 2 - 7 + Math.max(-1, Math.min(1, well.stickY / 32767)) * 27
                    color: Style.error
                }
                Text {
                    anchors.top: parent.bottom
                    anchors.topMargin: 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.entry(well.button).label || ""
                    color: Style.secondary
                    font.family: Style.body.family
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }

            Rectangle {
                objectName: "body"
                x: 20
                y: 60
                width: 500
                height: 260
                radius: 120
                color: Style.surfaceContainerLow
                border.width: 1
                border.color: Style.secondary
            }
            // Shoulders.
            PadButton { x: 70; y: 14; width: 100; height: 32; entry: page.entry(9) }
            PadButton { x: 370; y: 14; width: 100; height: 32; entry: page.entry(10) }
            // Touchpad, back, guide, start, misc.
            PadButton { x: 210; y: 70; width: 120; height: 44; entry: page.entry(20); fallbackLabel: App.s.buttonsTouchpad }
            PadButton { x: 196; y: 128; width: 44; height: 30; entry: page.entry(4) }
            PadButton { x: 250; y: 124; width: 40; height: 40; round: true; entry: page.entry(5) }
            PadButton { x: 300; y: 128; width: 44; height: 30; entry: page.entry(6) }
            PadButton { x: 242; y: 176; width: 56; height: 26; entry: page.entry(15) }
            // Left stick top left, right stick bottom right.
            StickWell { x: 70; y: 100; button: 7; stickX: page.pad.lsX; stickY: page.pad.lsY }
            StickWell { x: 300; y: 210; button: 8; stickX: page.pad.rsX; stickY: page.pad.rsY }
            // D-pad.
            PadButton { x: 177; y: 206; width: 32; height: 32; entry: page.entry(11) }
            PadButton { x: 177; y: 270; width: 32; height: 32; entry: page.entry(12) }
            PadButton { x: 145; y: 238; width: 32; height: 32; entry: page.entry(13) }
            PadButton { x: 209; y: 238; width: 32; height: 32; entry: page.entry(14) }
            // Face buttons, each where its maker puts it.
            Repeater {
                model: 4
                PadButton {
                    required property int index
                    readonly property int face: page.entry(index).face !== undefined ? page.entry(index).face : index
                    readonly property var offsets: [[0, 42], [42, 0], [-42, 0], [0, -42]]
                    x: 420 - 20 + offsets[face][0]
                    y: 142 - 20 + offsets[face][1]
                    width: 40
                    height: 40
                    round: true
                    entry: page.entry(index)
                }
            }
            // Paddles under the body, P1 to P4.
            Row {
                x: 130
                y: 340
                spacing: 16
                Repeater {
                    model: [16, 18, 17, 19]
                    PadButton {
                        required property int modelData
                        width: 56
                        height: 30
                        entry: page.entry(modelData)
                    }
                }
            }
        }

        // The chatter rule, and how finely the events it judges are timed while this page is shown.
        Small {
            objectName: "chatterRule"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: 20
            y: 492 // under the drawing's paddles
            width: 540
            visible: page.provider.hasPad
            text: App.s.buttonsChatterRule.arg(page.provider.chatterWindowMs).arg(page.provider.pumpMs.toFixed(1))
            color: Style.colorOnSurface
            font.weight: Font.Normal
        }

        // A device that SDL does not map: its raw buttons by number, its first axes.
        Column {
            objectName: "rawView"
            x: 20
            y: 126
            width: 540
            spacing: 16
            visible: page.provider.hasPad && !page.provider.mapped

            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.buttons
                    PadButton {
                        required property var modelData
                        width: 44
                        height: 44
                        round: true
                        entry: modelData
                    }
                }
            }
            Heading { text: App.s.buttonsAxes }
            Grid {
                columns: 2
                columnSpacing: 30
                rowSpacing: 6
                Repeater {
                    // The values the input worker reads of the first six axes, in the raw range.
                    model: Math.min(page.pad.slot >= 0 ? 6 : 0, 6)
                    Small {
                        required property int index
                        readonly property var values: [page.pad.lsX, page.pad.lsY, page.pad.rsX, page.pad.rsY,
                                                       page.pad.leftTrigger - 32768, page.pad.rightTrigger - 32768]
                        text: "#" + index + "  " + values[index]
                        color: Style.colorOnSurface
                    }
                }
            }
        }

        // Triggers, chatter and what the colours mean.
        Column {
            x: 590
            y: 112
            width: 290
            spacing: 12
            visible: page.provider.hasPad

            Heading {
                text: App.s.buttonsTriggers
                visible: page.provider.leftTrigger.has || page.provider.rightTrigger.has
            }
            TriggerBar { objectName: "leftTriggerBar"; figures: page.provider.leftTrigger }
            TriggerBar { objectName: "rightTriggerBar"; figures: page.provider.rightTrigger }

            Heading { text: App.s.buttonsChatter }
            Small {
                id: chatterText
                objectName: "chatterText"
                width: parent.width
                text: page.chatterSummary
                color: page.provider.chatterCount > 0 ? Style.error : Style.secondary
            }

            Row {
                spacing: 14
                Repeater {
                    model: [
                        { text: App.s.buttonsPressed, entry: { has: true, pressed: true, checked: true, label: "" } },
                        { text: App.s.buttonsCheckedMark, entry: { has: true, checked: true, label: "" } },
                        { text: App.s.buttonsToCheck, entry: { has: true, label: "" } }
                    ]
                    Row {
                        required property var modelData
                        spacing: 6
                        // A swatch of the legend: the text beside it says it all.
                        PadButton { width: 18; height: 18; entry: modelData.entry; Accessible.ignored: true }
                        Small { anchors.verticalCenter: parent.verticalCenter; text: modelData.text; wrapMode: Text.NoWrap }
                    }
                }
            }

            // Motion sensors, live, with the rate SDL states beside the one measured.
            Heading { text: App.s.buttonsSensors }
            Column {
                objectName: "sensorsView"
                readonly property var sensors: page.provider.sensors
                readonly property bool any: !!(sensors.hasGyro || sensors.hasAccel)
                spacing: 2
                function triple(v, digits) {
                    return v ? v.map(x => x.toFixed(digits)).join(", ") : ""
                }
                Small {
                    objectName: "noSensors"
                    visible: !parent.any
                    text: App.s.buttonsNoSensors
                }
                Small {
                    objectName: "gyroText"
                    visible: !!parent.sensors.hasGyro
                    text: App.s.buttonsGyro.arg(parent.triple(parent.sensors.gyro, 1))
                    color: Style.colorOnSurface
                }
                Small {
                    leftPadding: 12
                    objectName: "gyroRateText"
                    visible: !!parent.sensors.hasGyro
                    text: App.s.buttonsSensorRate.arg(Math.round(parent.sensors.gyroRate || 0))
                              .arg(Math.round(parent.sensors.gyroMeasured || 0))
                }
                Small {
                    objectName: "accelText"
                    visible: !!parent.sensors.hasAccel
                    text: App.s.buttonsAccel.arg(parent.triple(parent.sensors.accel, 2))
                    color: Style.colorOnSurface
                }
                Small {
                    objectName: "accelRateText"
                    leftPadding: 12
                    visible: !!parent.sensors.hasAccel
                    text: App.s.buttonsSensorRate.arg(Math.round(parent.sensors.accelRate || 0))
                              .arg(Math.round(parent.sensors.accelMeasured || 0))
                }
            }
        }
    }
}
