#include "providers/pad_run_binding.h"

#include "common/process/sampler_run.h"
#include "providers/pad_under_test.h"

#include <QPointer>

void bindRunToPadUnderTest(SamplerRun* run, PadUnderTest* pad) {
    const QPointer<PadUnderTest> guard(pad);
    const auto name = [run, pad] { run->setPadIdentity(pad->present() ? pad->identity() : QString()); };
    const auto hold = [run, guard] {
        if (!guard)
            return;
        if (run->running())
            guard->hold(run);
        else
            guard->release(run);
    };
    name();
    QObject::connect(pad, &PadUnderTest::padChanged, run, name);
    QObject::connect(pad, &PadUnderTest::unplugged, run, &SamplerRun::padGone);
    // Begin sets the button's flag after the sampler started; every end of a run changes one of these.
    // (With the run as the context: the pad drops every tie from a holder to itself on release.)
    QObject::connect(run, &SamplerRun::btnResetChanged, run, hold);
    QObject::connect(run, &SamplerRun::completeChanged, run, hold);
    QObject::connect(run, &SamplerRun::stoppedChanged, run, hold);
}
