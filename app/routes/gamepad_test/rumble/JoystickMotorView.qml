import QtQuick
import Padbench

// The controller drawing with the chosen motors marked in primary: the triggers for the trigger
// motors, otherwise the grips (the handle motors). The left stick is a fixed disc.
ControllerDrawing {
    // A RumbleType value: 0 none, 1 handle motors, 2 trigger motors.
    property int rumbleType: 1
    readonly property bool triggersMarked: rumbleType === 2

    triggerColor: triggersMarked ? Style.primary : Style.primaryContainer
    gripColor: triggersMarked ? Style.primaryContainer : Style.primary
    stickLayer: Item {
        Rectangle {
            x: 199 - 60
            y: 270.33 - 60
            width: 120
            height: 120
            radius: 60
            color: Style.primaryContainer
        }
    }
}
