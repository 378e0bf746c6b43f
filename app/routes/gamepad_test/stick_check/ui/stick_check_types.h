#pragma once

// The stick check page's holder as QML knows it. The page takes its holder from the app
// (App.createStickCheck(page)), which hands it the pad under test and records its runs.

#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"

#include <QtQml/qqml.h>

struct StickCheckStickForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckStick)
    QML_NAMED_ELEMENT(StickCheckStick)
    QML_UNCREATABLE("Reached as StickCheckHolder.left and .right")
};

struct StickDeadZoneForeign {
    Q_GADGET
    QML_FOREIGN(StickDeadZone)
    QML_NAMED_ELEMENT(StickDeadZone)
    QML_UNCREATABLE("Reached as StickCheckStick.deadZone")
};

struct StickSnapbackForeign {
    Q_GADGET
    QML_FOREIGN(StickSnapback)
    QML_NAMED_ELEMENT(StickSnapback)
    QML_UNCREATABLE("Reached as StickCheckStick.snapback")
};

struct StickCheckTriggerForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckTrigger)
    QML_NAMED_ELEMENT(StickCheckTrigger)
    QML_UNCREATABLE("Reached as StickCheckProvider.leftTrigger and .rightTrigger")
};

// Any holder of both sticks: the page's, or the one that shows a stored run of the history.
struct StickCheckProviderForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckProvider)
    QML_NAMED_ELEMENT(StickCheckHolder)
    QML_UNCREATABLE("The page's holder comes from App.createStickCheck; the history view's is App.history.openedStick")
};
