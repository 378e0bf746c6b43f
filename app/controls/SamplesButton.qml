import QtQuick
import QtQuick.Controls
import Padbench

// One option of a group of mutually exclusive text buttons, drawn with kSamplesBtnStyle. A label
// too long for the button's width wraps onto a second line.
Button {
    id: option
    property var value
    property var selected
    property int labelPixelSize: Style.body.pixelSize
    readonly property var look: Style.kSamplesBtnStyle(value, selected)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // The arrow keys move within the group (the buttons beside this one in its row or column).
    Keys.onLeftPressed: focusNeighbour(-1)
    Keys.onUpPressed: focusNeighbour(-1)
    Keys.onRightPressed: focusNeighbour(1)
    Keys.onDownPressed: focusNeighbour(1)

    function focusNeighbour(step) {
        if (!parent)
            return
        const group = []
        for (let i = 0; i < parent.children.length; ++i) {
            const item = parent.children[i]
            if (item.visible && item.look !== undefined && item.focusPolicy !== Qt.NoFocus)
                group.push(item)
        }
        const next = group[group.indexOf(option) + step]
        if (next)
            next.forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: value === selected

    contentItem: Text {
        objectName: "optionLabel"
        text: option.text
        font.family: Style.body.family
        font.pixelSize: option.labelPixelSize
        font.weight: Style.body.weight
        font.letterSpacing: Style.body.letterSpacing
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: option.look.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 36
        implicitWidth: 64
        radius: option.look.radius
        color: option.look.background
        FocusRing { control: option; cornerRadius: parent.radius }
    }
}
