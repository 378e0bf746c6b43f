import QtQuick
import Padbench

// Shows the test page of `route`. Another page replaces the old one, which goes with its state
// holders; the page already shown stays as it is. Each test page is set here when it exists;
// until then its place stays empty.
Item {
    id: index
    property int route: Routes.pollrate

    property Component pollratePage: stickPage
    property Component resolutionPage: emptyPage
    property Component rumblePage: emptyPage

    readonly property Item page: loader.item

    Component { id: emptyPage; Item {} }
    // The report-rate page so far: its live view of the left stick.
    Component {
        id: stickPage
        Item {
            LeftStickPaint {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 20
            }
        }
    }

    function pageFor(route) {
        return route === Routes.rumble ? rumblePage : route === Routes.resolution ? resolutionPage : pollratePage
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
