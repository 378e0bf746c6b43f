import QtQuick
import QtQuick.Shapes
import Padbench

// A controller seen from the front, nine layers in one 797.51 x 674.05 space fitted into
// 240 x 200 and centred. The left-stick layer is given by the user of the drawing (the live dot,
// or a fixed disc), as are the colours of the triggers and the grips, which mark motors.
// The drawing is of the pad under test: while that pad is unplugged, the stick fades and a label
// over the drawing says so.
Item {
    id: view
    // Layer 3, placed in the drawing space.
    property Component stickLayer
    property bool padGone: App.padUnderTest ? App.padUnderTest.gone : false
    readonly property alias goneLabel: goneLabel
    property color triggerColor: Style.primaryContainer
    property color gripColor: Style.primaryContainer
    readonly property alias stick: stickLoader.item

    readonly property real spaceWidth: 797.51
    readonly property real spaceHeight: 674.05
    readonly property real fit: Math.min(width / spaceWidth, height / spaceHeight)

    implicitWidth: 240
    implicitHeight: 200

    function disc(cx, cy, r) {
        return "M " + (cx - r) + " " + cy + " A " + r + " " + r + " 0 1 0 " + (cx + r) + " " + cy
             + " A " + r + " " + r + " 0 1 0 " + (cx - r) + " " + cy + " Z "
    }
    function plus(cx, cy, half, arm) {
        return "M " + (cx - half) + " " + (cy - arm) + " H " + (cx + half) + " V " + (cy - half)
             + " H " + (cx + arm) + " V " + (cy + half) + " H " + (cx + half) + " V " + (cy + arm)
             + " H " + (cx - half) + " V " + (cy + half) + " H " + (cx - arm) + " V " + (cy - half)
             + " H " + (cx - half) + " Z "
    }
    function mirrored(points) {
        return points.map(p => [spaceWidth - p[0], p[1]])
    }
    // A grip outline from its points: a start, three cubic segments and a closing line.
    function grip(p) {
        return "M " + p[0] + " C " + p[1] + " " + p[2] + " " + p[3] + " C " + p[4] + " " + p[5] + " " + p[6]
             + " L " + p[7] + " C " + p[8] + " " + p[9] + " " + p[10] + " Z"
    }
    readonly property var rightGrip: [[754, 374], [774, 450], [782, 560], [748, 628], [718, 688], [650, 684],
                                      [628, 632], [598, 528], [660, 512], [742, 470], [754, 374]]

    Item {
        id: space
        width: view.spaceWidth
        height: view.spaceHeight
        scale: view.fit
        transformOrigin: Item.TopLeft
        x: (view.width - view.spaceWidth * view.fit) / 2
        y: (view.height - view.spaceHeight * view.fit) / 2
        // Drawn at twice the view's size and scaled down smoothly: smooth edges without a
        // multisampled buffer.
        layer.enabled: true
        layer.smooth: true
        layer.textureSize: Qt.size(view.width * 2, view.height * 2)

        Shape {
            // 1. The body with its wells, the d-pad, the face buttons and the centre buttons.
            anchors.fill: parent
            ShapePath {
                fillColor: Style.primaryContainer
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                PathSvg {
                    path: "M 170 144 H 627 C 700 144 750 190 750 262 V 374 C 750 430 722 468 680 482 "
                        + "C 640 494 600 530 560 530 H 237 C 197 530 157 494 117 482 C 75 468 47 430 47 374 "
                        + "V 262 C 47 190 97 144 170 144 Z "
                        + view.disc(199, 270.33, 72.75) + view.disc(296.82, 416, 72.75)
                        + view.disc(500.7, 416, 72.75) + view.disc(598.51, 270.33, 72.75)
                        + view.disc(360, 270.33, 21.6) + view.disc(437.52, 270.33, 21.6)
                        + view.disc(296.82, 416, 66.5) + view.plus(296.82, 416, 14, 50)
                        + view.disc(598.51, 270.33, 66.5)
                        + view.disc(598.51, 235.33, 18) + view.disc(598.51, 305.33, 18)
                        + view.disc(563.51, 270.33, 18) + view.disc(633.51, 270.33, 18)
                        + view.disc(359.95, 270.33, 15.38) + view.disc(437.47, 270.33, 15.38)
                }
            }
            // 2. The right stick.
            ShapePath {
                fillColor: Style.primaryContainer
                strokeWidth: -1
                PathSvg { path: view.disc(500.7, 416, 66.5) }
            }
        }

        // 3. The left stick.
        Loader {
            id: stickLoader
            anchors.fill: parent
            sourceComponent: view.stickLayer
            opacity: view.padGone ? 0.25 : 1
        }

        // 4. and 5. The bumpers.
        Rectangle { x: 208.07; y: 95.99; width: 78.77; height: 30.62; radius: 12; color: Style.primaryContainer }
        Rectangle { x: 510.67; y: 95.99; width: 78.77; height: 30.62; radius: 12; color: Style.primaryContainer }

        Shape {
            anchors.fill: parent
            // 6. and 7. The triggers.
            ShapePath {
                objectName: "triggers"
                fillColor: view.triggerColor
                strokeWidth: -1
                PathSvg {
                    path: "M 222.6 24.5 A 24.5 24.5 0 0 1 271.6 24.5 V 72.65 A 12 12 0 0 1 259.6 84.65 "
                        + "H 234.6 A 12 12 0 0 1 222.6 72.65 Z "
                        + "M 525.44 24.5 A 24.5 24.5 0 0 1 574.44 24.5 V 72.65 A 12 12 0 0 1 562.44 84.65 "
                        + "H 537.44 A 12 12 0 0 1 525.44 72.65 Z"
                }
            }
            // 8. and 9. The right grip and its mirror image on the left.
            ShapePath {
                objectName: "grips"
                fillColor: view.gripColor
                strokeWidth: -1
                PathSvg { path: view.grip(view.rightGrip) + " " + view.grip(view.mirrored(view.rightGrip)) }
            }
        }
    }

    Rectangle {
        id: goneLabel
        objectName: "goneLabel"
        visible: view.padGone
        anchors.centerIn: parent
        width: goneText.implicitWidth + 16
        height: goneText.implicitHeight + 6
        radius: height / 2
        color: Style.error
        Text {
            id: goneText
            anchors.centerIn: parent
            text: App.s.padUnplugged
            color: Style.surface
            font.family: Style.body.family
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }
}
