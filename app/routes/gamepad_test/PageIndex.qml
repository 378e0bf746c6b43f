import QtQuick
import Padbench

// Shows the test page of `route`. Another page replaces the old one, which goes with its state
// holders; the page already shown stays as it is. Each test page is set here when it exists;
// until then its place stays empty.
Item {
    id: index
    property int route: Routes.pollrate

    property Component pollratePage: Component { PagePollRate {} }
    property Component resolutionPage: Component { PageResolutionTest {} }
    property Component rumblePage: Component { PageRumbleTest {} }
    property Component stickCheckPage: Component { PageStickCheck {} }

    readonly property Item page: loader.item

    Component { id: emptyPage; Item {} }

    function pageFor(route) {
        return route === Routes.rumble ? rumblePage
             : route === Routes.resolution ? resolutionPage
             : route === Routes.stickCheck ? stickCheckPage
             : pollratePage
    }

    // A new route always gets a fresh page, also where two routes share one placeholder.
    onRouteChanged: {
        loader.sourceComponent = null
        loader.sourceComponent = pageFor(route)
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: index.pageFor(index.route)
    }
}
