#pragma once

// The button check page's holder as QML knows it. The page takes its holder from the app
// (App.createButtonCheck(page)), which hands it the pad under test and the input worker's feed and
// commands, and records its checks.

#include "routes/gamepad_test/buttons/providers/button_check_provider.h"

#include <QtQml/qqml.h>

struct ButtonCheckProviderForeign {
    Q_GADGET
    QML_FOREIGN(ButtonCheckProvider)
    QML_NAMED_ELEMENT(ButtonCheckProvider)
    QML_UNCREATABLE("The page's holder comes from App.createButtonCheck")
};
