import QtQuick
import Padbench

// The controller drawing with the live left-stick dot, which follows the controller.
ControllerDrawing {
    id: view
    property LeftStickPaintProvider provider
    readonly property Item dot: stick

    stickLayer: JoystickLSMove {
        objectName: "lsDot"
        color: Style.primary
        lsX: view.provider ? view.provider.lsX : 0
        lsY: view.provider ? view.provider.lsY : 0
    }
}
