#include "routes/gamepad_test/pollrate/providers/pollrate_method_binding.h"

#include "providers/pad_under_test.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include <memory>

void bindMethodToPadUnderTest(PollrateProvider* run, PadUnderTest* pad) {
    // The pad the current default was chosen for, and whether it had a sensor then.
    auto chosenFor = std::make_shared<std::pair<QString, bool>>(QStringLiteral("\x01"), false);
    const auto choose = [run, pad, chosenFor] {
        const std::pair<QString, bool> now{pad->identity(), pad->hasSensor()};
        if (now == *chosenFor || run->running())
            return;
        *chosenFor = now;
        run->setMethod(now.second ? QStringLiteral("sensor") : QStringLiteral("stick"));
    };
    choose();
    QObject::connect(pad, &PadUnderTest::padChanged, run, choose);
    // A run that ends lets a pad change during it take effect.
    QObject::connect(run, &SamplerRun::btnResetChanged, run, choose);
}
