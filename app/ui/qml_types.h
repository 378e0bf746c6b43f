#pragma once

// The core library's holders as QML knows them: their properties, verbs and enums, but never
// created from QML (the app-wide ones come from App, the view holders from App.create…).

#include "catalogue/s.h"
#include "providers/account_provider.h"
#include "history/history_list_model.h"
#include "history/run_comparison.h"
#include "providers/gamepad_provider.h"
#include "providers/joystick_list_provider.h"
#include "providers/language_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_under_test.h"
#include "providers/theme_provider.h"
#include "routes/login/login_provider.h"
#include "routes/login/send_countdown_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/rumble/providers/rumble_provider.h"

#include <QtQml/qqml.h>

struct ThemeProviderForeign {
    Q_GADGET
    QML_FOREIGN(ThemeProvider)
    QML_NAMED_ELEMENT(ThemeProvider)
    QML_UNCREATABLE("App-wide; reached as App.theme")
};

struct LanguageProviderForeign {
    Q_GADGET
    QML_FOREIGN(LanguageProvider)
    QML_NAMED_ELEMENT(LanguageProvider)
    QML_UNCREATABLE("App-wide; reached as App.language")
};

struct AccountProviderForeign {
    Q_GADGET
    QML_FOREIGN(AccountProvider)
    QML_NAMED_ELEMENT(AccountProvider)
    QML_UNCREATABLE("App-wide; reached as App.account")
};

struct CatalogueForeign {
    Q_GADGET
    QML_FOREIGN(S)
    QML_NAMED_ELEMENT(S)
    QML_UNCREATABLE("App-wide; reached as App.s")
};

struct PadUnderTestForeign {
    Q_GADGET
    QML_FOREIGN(PadUnderTest)
    QML_NAMED_ELEMENT(PadUnderTest)
    QML_UNCREATABLE("App-wide; reached as App.padUnderTest")
};

struct JoystickListProviderForeign {
    Q_GADGET
    QML_FOREIGN(JoystickListProvider)
    QML_NAMED_ELEMENT(JoystickListProvider)
    QML_UNCREATABLE("Made by App.createJoystickList")
};

struct LeftStickPaintProviderForeign {
    Q_GADGET
    QML_FOREIGN(LeftStickPaintProvider)
    QML_NAMED_ELEMENT(LeftStickPaintProvider)
    QML_UNCREATABLE("Made by App.createLeftStickPaint")
};

// The counters and the Begin/Reset flag that the report-rate and pace holders share.
struct SamplerRunForeign {
    Q_GADGET
    QML_FOREIGN(SamplerRun)
    QML_ANONYMOUS
};

struct PollrateProviderForeign {
    Q_GADGET
    QML_FOREIGN(PollrateProvider)
    QML_NAMED_ELEMENT(PollrateProvider)
    QML_UNCREATABLE("Made by App.createPollrate")
};

struct DurationListModelForeign {
    Q_GADGET
    QML_FOREIGN(DurationListModel)
    QML_NAMED_ELEMENT(DurationListModel)
    QML_UNCREATABLE("Part of a PollrateProvider")
};

struct RumbleProviderForeign {
    Q_GADGET
    QML_FOREIGN(RumbleProvider)
    QML_NAMED_ELEMENT(RumbleProvider)
    QML_UNCREATABLE("Made by App.createRumble")
};

struct LoginProviderForeign {
    Q_GADGET
    QML_FOREIGN(LoginProvider)
    QML_NAMED_ELEMENT(LoginProvider)
    QML_UNCREATABLE("Made by App.createLogin")
};

struct SendCountdownProviderForeign {
    Q_GADGET
    QML_FOREIGN(SendCountdownProvider)
    QML_NAMED_ELEMENT(SendCountdownProvider)
    QML_UNCREATABLE("Reached as LoginProvider.countdown")
};

struct HistoryListModelForeign {
    Q_GADGET
    QML_FOREIGN(HistoryListModel)
    QML_NAMED_ELEMENT(HistoryListModel)
    QML_UNCREATABLE("App-wide; reached as App.history")
};

struct RunComparisonModelForeign {
    Q_GADGET
    QML_FOREIGN(RunComparisonModel)
    QML_NAMED_ELEMENT(RunComparisonModel)
    QML_UNCREATABLE("Reached as App.history.comparison")
};
