// A whole pace run: the holder starts the real sampler, which reads a virtual pad whose left
// stick moves down in steps of 7 at a fixed rate.
#include "console_capture.h"
#include "fake_sampler.h"

#include "common/process/process_list.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QtTest>

#include <csignal>

namespace {

// The pad sets axis 1 to 7k - 30000 at tick k.
QProcessEnvironment padEnvironment(int rateHz) {
    // The child starts from the full system environment, so it keeps what it needs to load and
    // run, and the entries below override any inherited value of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", PADSHIM_PATH);
    env.insert("SDL_VIDEODRIVER", "dummy");
    env.insert("PADSHIM_RATE", QString::number(rateHz));
    env.insert("PADSHIM_AXES", "1");
    env.insert("PADSHIM_START_MS", "50");
    return env;
}

} // namespace

class TestResolutionRun : public QObject {
    Q_OBJECT

private slots:
    // 500 samples of left Y: every value is one the pad set, negated, in the order it set them.
    void fullRun() {
        ResolutionProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        provider.setSamplerEnvironment(padEnvironment(500));
        provider.setSampleCount(500);
        provider.setTestAxis(1);
        provider.reset();
        // Capturing begins before getStd(), or the start line counted below could be missed.
        ConsoleCapture console;

        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.complete(), 60000);
        QCOMPARE(provider.receivedCount(), provider.sampleCount());
        QCOMPARE(provider.process()->arguments(), (QStringList{"resolution", "500", "1"}));
        QCOMPARE(console.count("Start subTask[resolution]"), 1);
        QVERIFY(!console.text().contains("Deal pollRateListData err"));

        const QList<PaceState>& entries = provider.model().entries;
        qint64 lastTick = -1;
        qint64 sum = 0;
        // Two 16-bit axis values differ by at most 65535, so this seed never hides a real minimum.
        qint64 smallest = 65535;
        qint64 largest = 0;
        for (int i = 0; i < 500; ++i) {
            const PaceState& e = entries[i];
            const QString where = QStringLiteral("entry %1 value %2").arg(i).arg(e.value);
            QCOMPARE(e.axes[1], e.value);
            QCOMPARE(e.axes[0], 0);
            QCOMPARE(e.axes[2], 0);
            QCOMPARE(e.axes[3], 0);
            // Undoes the negation to recover the tick: value 29986 gives raw -29986, and (-29986 +
            // 30000) / 7 = 2.
            const qint64 raw = -e.value;
            QVERIFY2((raw + 30000) % 7 == 0, qPrintable(where));
            const qint64 tick = (raw + 30000) / 7;
            // Ticks may be skipped but not repeated or reordered; starting from -1 lets tick 0
            // pass.
            QVERIFY2(tick > lastTick, qPrintable(where));
            lastTick = tick;
            QVERIFY2(e.speed >= 0.0, qPrintable(where));
            if (i == 0) {
                // The first entry has no predecessor, so its pace is its distance from 0. It stays
                // out of the sum and extremes, where a value near 30000 would swamp steps of 7.
                QCOMPARE(e.pace, qAbs(e.value));
                continue;
            }
            // A skipped tick widens the pace: ticks 4 and 6 give 29972 and 29958, a pace of 14.
            QCOMPARE(e.pace, qAbs(e.value - entries[i - 1].value));
            sum += e.pace;
            smallest = std::min(smallest, e.pace);
            largest = std::max(largest, e.pace);
        }
        QCOMPARE(provider.paceSum(), sum);
        QCOMPARE(provider.minPace(), smallest);
        QCOMPARE(provider.maxPace(), largest);
        // 500 entries make 499 paces. The mean is rounded and need not be a multiple of 7: 3801 /
        // 499 is about 7.6, giving 8.
        QCOMPARE(provider.avgPace(), std::llround(double(sum) / 499.0));
        QCOMPARE(smallest % 7, 0);

        // The table can be complete before the sampler has exited, and the exit code means
        // something only afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);
        QCOMPARE(provider.process()->exitCode(), 0);
    }

    // A pad whose axis steps one unit on every report, passing every report to SDL as evdev does:
    // the table holds every report, so every step is 1 and so is the average, at any rate; the
    // resolution figures are the axis's full 32768 steps a half.
    void oneUnitPerReport_data() {
        QTest::addColumn<int>("rate");
        for (int rate : {1000, 2000, 4000, 8000})
            QTest::addRow("%d Hz", rate) << rate;
    }
    void oneUnitPerReport() {
        QFETCH(int, rate);
        ResolutionProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        QProcessEnvironment env = padEnvironment(rate);
        env.insert("PADSHIM_AXES", "0");
        env.insert("PADSHIM_STEP", "1");
        env.insert("PADSHIM_QUEUE", "1");
        env.insert("PADSHIM_START_MS", "300");
        provider.setSamplerEnvironment(env);
        provider.setSampleCount(1000);
        provider.setTestAxis(0);
        provider.reset();
        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.complete(), 60000);
        QCOMPARE(provider.samplesIn(), 1000);
        const QList<PaceState>& entries = provider.model().entries;
        for (int i = 1; i < 1000; ++i)
            QVERIFY2(entries[i].pace == 1, qPrintable(QStringLiteral("entry %1 pace %2").arg(i).arg(entries[i].pace)));
        QCOMPARE(provider.minPace(), 1);
        QCOMPARE(provider.maxPace(), 1);
        QCOMPARE(provider.avgPace(), 1);
        QCOMPARE(provider.paceSum(), 999);
        QCOMPARE(provider.singleLevel(), 32768);
        QCOMPARE(provider.singleLevelAvg(), 32768);
    }

    // The pace page's runs that cannot go on: no controller at all, and a sampler killed mid-run
    // (the rows so far stay until the next Begin).
    void runThatCannotProgress() {
        ResolutionProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        QProcessEnvironment env = padEnvironment(100);
        env.insert("PADSHIM_PADS", "");
        provider.setSamplerEnvironment(env);
        provider.getStd();
        // Set by hand so that the false expected below can only come from the run stopping.
        provider.setBtnReset(true);
        QTRY_COMPARE_WITH_TIMEOUT(provider.stopped(), SamplerRun::Stop::noController, 20000);
        QCOMPARE(provider.btnReset(), false);
        QVERIFY(!provider.stopNotice().isEmpty());

        // Built afresh, so the empty pad list of the first run is not carried over.
        env = padEnvironment(100);
        env.insert("PADSHIM_AXES", "0");
        provider.setSamplerEnvironment(env);
        provider.getStd();
        provider.setBtnReset(true);
        QCOMPARE(provider.stopped(), SamplerRun::Stop::none);
        // Three rows guarantee that entry 1, inspected after the kill, has been filled.
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 3, 30000);
        ::kill(pid_t(provider.process()->processId()), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(provider.stopped(), SamplerRun::Stop::samplerCrashed, 20000);
        QCOMPARE(provider.btnReset(), false);
        const int kept = provider.receivedCount();
        QVERIFY(kept >= 3 && kept < provider.sampleCount());
        QVERIFY(provider.model().entries[1].value != PaceState::noValue);

        // No event loop runs between this call and the checks, so the new sampler's rows cannot
        // mask a table left uncleared.
        provider.getStd();
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.model().entries[1].value, PaceState::noValue);
        provider.reset();
    }

    // Reset during a run kills the sampler; nothing it wrote afterwards reaches the table.
    void resetDuringRun() {
        ResolutionProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        QProcessEnvironment env = padEnvironment(100);
        env.insert("PADSHIM_AXES", "0");
        provider.setSamplerEnvironment(env);
        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 3, 30000);
        // Saved before the reset, because processId() returns 0 once the process is no longer
        // running.
        const qint64 pid = provider.process()->processId();
        QVERIFY(processList().contains(provider.process()));

        provider.reset();
        QVERIFY(!processList().contains(provider.process()));
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        // Keeps the event loop turning so that output still on its way would show up in the checks
        // below.
        QTest::qWait(200);
        QCOMPARE(provider.receivedCount(), 0);
        for (const PaceState& e : provider.model().entries)
            QCOMPARE(e.value, PaceState::noValue);
    }
};

QTEST_GUILESS_MAIN(TestResolutionRun)
#include "tst_resolution_run.moc"
