import QtQuick
import Padbench

// The small chart of the page: the run live, over a disc in the surface-container colour. A reset
// empties it; its window stays where the user dragged it for as long as the page lives.
Item {
    id: small
    property ResolutionProvider provider
    readonly property alias chart: chart
    // The theme's surface container; the low surface container where a scheme has none.
    readonly property color discColor: {
        const role = App.theme.themeData.colorScheme.surfaceContainer
        return role.valid ? role : Style.surfaceContainerLow
    }

    width: 200
    height: 200

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: width / 2
        color: small.discColor
    }
    PaceChart {
        id: chart
        anchors.fill: parent
        provider: small.provider
        live: true
    }
}
