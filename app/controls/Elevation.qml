import QtQuick
import QtQuick.Controls.Material.impl

// The Material style's elevation shadow (its three soft shadows, same offsets, blurs, spreads and
// alphas) for an opaque card, drawn beside the card rather than as the card's layer effect. The
// style's effect renders the card and a margin of 100 around it into two layers of their own, a
// pass and a texture each, for every card; a software renderer spent nearly half of the test
// screen's first frame on those. Put it just before the card, in the same parent, with the card
// as `source`: the card covers the shadows' inner part. Only for opaque cards (nothing of the
// shadow may show through the card).
Item {
    id: elevation
    property Item source
    property int level: 5
    // As the style's `fullWidth`: the card spans its parent, so the shadow does not round its ends.
    property bool fullWidth: false

    // Offset, blur and spread of the three shadows at the levels in use (the style's table).
    readonly property var shadows: level >= 10
        ? [{ offset: 6, blur: 6, spread: -3 }, { offset: 10, blur: 14, spread: 1 }, { offset: 4, blur: 18, spread: 3 }]
        : [{ offset: 3, blur: 5, spread: -1 }, { offset: 5, blur: 8, spread: 0 }, { offset: 1, blur: 14, spread: 0 }]

    x: source ? source.x : 0
    y: source ? source.y : 0
    width: source ? source.width : 0
    height: source ? source.height : 0
    visible: source !== null && source.visible
    Accessible.ignored: true

    BoxShadow {
        offsetY: elevation.shadows[0].offset
        blurRadius: elevation.shadows[0].blur
        spreadRadius: elevation.shadows[0].spread
        color: Qt.rgba(0, 0, 0, 0.2)
        fullWidth: elevation.fullWidth
        source: elevation.source
    }
    BoxShadow {
        offsetY: elevation.shadows[1].offset
        blurRadius: elevation.shadows[1].blur
        spreadRadius: elevation.shadows[1].spread
        color: Qt.rgba(0, 0, 0, 0.14)
        fullWidth: elevation.fullWidth
        source: elevation.source
    }
    BoxShadow {
        offsetY: elevation.shadows[2].offset
        blurRadius: elevation.shadows[2].blur
        spreadRadius: elevation.shadows[2].spread
        color: Qt.rgba(0, 0, 0, 0.12)
        fullWidth: elevation.fullWidth
        source: elevation.source
    }
}
