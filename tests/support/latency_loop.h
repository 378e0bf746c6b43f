#pragma once

// The latency page's holder in a closed loop without a screen, for tests and the benchmark: a
// named pipe, the rig emulator serving a pseudo-terminal with its output wired through that pipe
// to the shim's virtual pad, the pad under test as the app's input worker would name it, and the
// holder with the real sampler (STICKPROBE_PATH, PADSHIM_PATH, PADSHIM_GUID_PATH defined by the
// user of this header).

#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "rig_emulator.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

class LatencyLoop {
public:
    // `quick`: 10 to 30 ms between presses and holds of 20 to 35 ms, instead of the page's schedule.
    explicit LatencyLoop(RigEmulatorOptions options, bool quick = true) {
        fifo = dir.filePath("buttons");
        ::mkfifo(fifo.toLocal8Bit().constData(), 0600);
        options.padFifo = fifo;
        rig = std::make_unique<RigEmulator>(options);
        started = rig->start();

        PadState state{0, 0, identity(), QStringLiteral("Virtual Pad"), 0, 0, 0, 0, 0, 0};
        state.mapped = true;
        Gamepad g;
        g.pads = {state};
        g.names[0] = state.name;
        feed.addLatest(QVariant::fromValue(g));
        pad = std::make_unique<PadUnderTest>(&feed);
        holder = std::make_unique<LatencyProvider>(pad.get());
        holder->setSamplerProgram(STICKPROBE_PATH);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", PADSHIM_PATH);
        env.insert("SDL_VIDEODRIVER", "dummy");
        env.insert("PADSHIM_BUTTON_FIFO", fifo);
        env.insert("PADSHIM_DRIVE_IN", "stickprobe");
        env.insert("PADSHIM_UNPLUG_FILE", dir.filePath("unplug"));
        holder->setSamplerEnvironment(env);
        holder->setPort(rig->portName());
        LatencyRun::Options o;
        if (quick)
            o.schedule = {0, 10'000, 20'000, 20'000, 15'000, 1000, 0};
        o.greetingEveryMs = 300;
        holder->setRunOptions(o);
    }

    // The virtual pad's identity, as the sampler and the app's input worker compute it.
    static const QString& identity() {
        static const QString id = [] {
            QProcess guid;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", PADSHIM_PATH);
            env.insert("SDL_VIDEODRIVER", "dummy");
            guid.setProcessEnvironment(env);
            guid.start(PADSHIM_GUID_PATH, {"--identity"});
            guid.waitForFinished(20000);
            return QString::fromLatin1(guid.readAllStandardOutput()).trimmed().section(u'\n', 0, 0);
        }();
        return id;
    }

    bool waitWhileRunning(int ms) {
        return QTest::qWaitFor([this] { return !holder->running(); }, ms);
    }

    // The self-test, the rig's output wired back to its input; true when it passed.
    bool selfTest() {
        rig->setLoopback(true);
        holder->beginSelfTest();
        return waitWhileRunning(120000) && holder->selfTest() == LatencyProvider::SelfTest::passed;
    }

    // A pad run of `presses`, the rig rewired to the pad; true when it ran to its end.
    bool padRun(int presses, int ms = 600000) {
        rig->setLoopback(false);
        holder->setPresses(presses);
        holder->begin();
        return waitWhileRunning(ms) && holder->run().stage() == LatencyRun::Stage::done;
    }

    // What the emulator did in the pad run (its presses after the self-test's).
    [[nodiscard]] QList<RigEmulator::Press> padRunPresses() const {
        return rig->presses().mid(LatencyProvider::kSelfTestPresses);
    }

    QTemporaryDir dir;
    QString fifo;
    std::unique_ptr<RigEmulator> rig;
    bool started = false;
    SnapshotFeed feed;
    std::unique_ptr<PadUnderTest> pad;
    std::unique_ptr<LatencyProvider> holder;
};
