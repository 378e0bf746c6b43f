import QtQuick
import Padbench

// The rumble page: both trigger bars either side of the motor choice. Its holder asks the input
// worker for the handle motors when the page opens and switches the rumble off when it goes. The
// page scrolls on a short window.
Item {
    id: page
    readonly property RumbleProvider provider: App.createRumble(page)
    readonly property alias leftTrigger: leftTrigger
    readonly property alias rightTrigger: rightTrigger
    readonly property alias motorGroup: motorGroup
    readonly property alias body: body

    PageBody {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        name: App.s.rumbleTest
        // The bars' travel hangs below the row.
        bottomPadding: 40

        Row {
            // PageRumbleView; the bars' names above them, their travel below.
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            spacing: 50

            TriggerProgress { id: leftTrigger; objectName: "leftTrigger"; provider: page.provider; isLeft: true }
            MotorBtnGroup { id: motorGroup; provider: page.provider }
            TriggerProgress { id: rightTrigger; objectName: "rightTrigger"; provider: page.provider; isLeft: false }
        }
    }
}
