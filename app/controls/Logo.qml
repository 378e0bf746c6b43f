import QtQuick
import QtQuick.Shapes

// The maker's logo: a ring with a dot, a controller glyph inside the ring and the word mark,
// five layers in one 275.34 x 133 space fitted into the item.
Item {
    id: logo
    property color logoColor
    property color stripColor

    readonly property real fit: Math.min(width / 275.34, height / 133)

    function disc(cx, cy, r) {
        return "M " + (cx - r) + " " + cy + " A " + r + " " + r + " 0 1 0 " + (cx + r) + " " + cy
             + " A " + r + " " + r + " 0 1 0 " + (cx - r) + " " + cy + " Z"
    }

    // Drawn into a texture of twice its size and scaled down smoothly, for smooth edges without a
    // multisampled buffer.
    layer.enabled: true
    layer.smooth: true
    layer.textureSize: Qt.size(width * 2, height * 2)

    Shape {
        width: 275.34
        height: 133
        scale: logo.fit
        transformOrigin: Item.TopLeft
        x: (logo.width - 275.34 * logo.fit) / 2
        y: (logo.height - 133 * logo.fit) / 2

        ShapePath {
            objectName: "outerDisc"
            fillColor: logo.logoColor
            strokeWidth: -1
            PathSvg { path: logo.disc(66.5, 66.5, 66.5) }
        }
        ShapePath {
            objectName: "innerDisc"
            fillColor: logo.stripColor
            strokeWidth: -1
            PathSvg { path: logo.disc(66.5, 66.5, 58.5) }
        }
        ShapePath {
            fillColor: logo.logoColor
            strokeWidth: -1
            PathSvg { path: logo.disc(128.5, 66.5, 13.5) }
        }
        ShapePath {
            // The controller glyph, with its d-pad and buttons cut out.
            fillColor: logo.logoColor
            strokeWidth: -1
            fillRule: ShapePath.OddEvenFill
            PathSvg {
                path: "M 40 48 H 93 C 104 48 109 56 110 67 L 111 83 C 111 93 101 97 94 90 L 87 81 H 46 L 39 90 "
                    + "C 32 97 22 93 22 83 L 23 67 C 24 56 29 48 40 48 Z "
                    + "M 39 61 H 45 V 55 H 50 V 61 H 56 V 66 H 50 V 72 H 45 V 66 H 39 Z "
                    + logo.disc(88, 58, 4) + " " + logo.disc(96, 65, 4) + " "
                    + logo.disc(80, 65, 4) + " " + logo.disc(88, 72, 4)
            }
        }
        ShapePath {
            // The word mark, from x 160 to the right edge; sized so that it ends inside the logo's
            // space (the layer would cut anything beyond it).
            fillColor: logo.logoColor
            strokeWidth: -1
            PathText {
                x: 160
                y: 48
                font.family: "Noto Sans"
                font.pixelSize: 25
                font.weight: Font.Black
                text: "KORVAN"
            }
        }
    }
}
