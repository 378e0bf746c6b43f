import QtQuick
import Padbench

// One line naming the pad the page measures: the pad under test, or that it was unplugged, or
// that there is none.
Text {
    property PadUnderTest pad: App.padUnderTest

    objectName: "padUnderTestLabel"
    text: !pad || pad.identity === "" ? App.s.noPadUnderTest
          : pad.present ? App.s.padUnderTestName.arg(pad.name)
          : App.s.padUnderTestGone.arg(pad.name)
    color: pad && pad.gone ? Style.error : Style.secondary
    font.family: Style.body.family
    font.pixelSize: 13
    font.weight: Font.Bold
    horizontalAlignment: Text.AlignHCenter
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
