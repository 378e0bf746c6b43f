import QtQuick
import Padbench

// Shows the test page of `route`. Another page replaces the old one; the page already shown stays
// as it is. The holders of the report-rate and pace runs live here, made once with the test
// screen, so that a finished run is still there when the user comes back to its page; a page that
// goes stops a running sampler (the page's leavePage), and the holders' end kills any child.
//
// A page is compiled only when it is first shown: the pace page brings in the charts module, and
// naming the pages here as types would load it, and every other page, with the test screen. A
// Component set in pollratePage, rumblePage, resolutionPage, stickCheckPage or buttonsPage is shown
// instead of that page.
Item {
    id: index
    property int route: Routes.pollrate

    property Component pollratePage: null
    property Component resolutionPage: null
    property Component rumblePage: null
    property Component stickCheckPage: null
    property Component buttonsPage: null

    readonly property Item page: loader.item

    readonly property PollrateProvider pollrateHolder: App.createPollrate(index)
    readonly property QtObject resolutionHolder: App.createResolution(index)
    // The button check's latency mode: its holder keeps a self-test and a result while the screen lives.
    readonly property LatencyProvider latencyHolder: App.createLatency(index)

    function holderFor(route) {
        return route === Routes.pollrate ? pollrateHolder
             : route === Routes.resolution ? resolutionHolder
             : route === Routes.buttons ? latencyHolder
             : null
    }

    function pageFor(route) {
        return route === Routes.rumble ? rumblePage
             : route === Routes.resolution ? resolutionPage
             : route === Routes.stickCheck ? stickCheckPage
             : route === Routes.buttons ? buttonsPage
             : pollratePage
    }

    function urlFor(route) {
        return route === Routes.rumble ? Qt.resolvedUrl("rumble/PageRumbleTest.qml")
             : route === Routes.resolution ? Qt.resolvedUrl("resolution/PageResolutionTest.qml")
             : route === Routes.stickCheck ? Qt.resolvedUrl("stick_check/PageStickCheck.qml")
             : route === Routes.buttons ? (latencyHolder.shown ? Qt.resolvedUrl("latency/PageLatency.qml")
                                                               : Qt.resolvedUrl("buttons/PageButtons.qml"))
             : Qt.resolvedUrl("pollrate/PagePollRate.qml")
    }

    // A new route always gets a fresh page, also where two routes share one placeholder.
    function _show() {
        loader.sourceComponent = null
        loader.source = ""
        const given = pageFor(route)
        if (given)
            loader.sourceComponent = given
        else if (holderFor(route))
            loader.setSource(urlFor(route), { holder: holderFor(route) })
        else
            loader.source = urlFor(route)
    }

    onRouteChanged: _show()
    onPollratePageChanged: if (route === Routes.pollrate) _show()
    onResolutionPageChanged: if (route === Routes.resolution) _show()
    onRumblePageChanged: if (route === Routes.rumble) _show()
    onStickCheckPageChanged: if (route === Routes.stickCheck) _show()
    onButtonsPageChanged: if (route === Routes.buttons) _show()
    Connections {
        target: index.latencyHolder
        function onShownChanged() { if (index.route === Routes.buttons) Qt.callLater(index._show) }
    }
    Component.onCompleted: _show()

    Loader {
        id: loader
        anchors.fill: parent
    }
}
