// A whole report-rate run: the holder starts the real sampler, which reads a virtual pad that
// moves the left stick at a fixed rate; and the runs that cannot go on.
#include "console_capture.h"
#include "fake_sampler.h"

#include "catalogue/s.h"
#include "common/process/process_list.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

QProcessEnvironment padEnvironment(int rateHz) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", PADSHIM_PATH);
    env.insert("SDL_VIDEODRIVER", "dummy");
    env.insert("PADSHIM_RATE", QString::number(rateHz));
    env.insert("PADSHIM_START_MS", "50");
    return env;
}

} // namespace

class TestPollrateRun : public QObject {
    Q_OBJECT

private slots:
    void fullRun() {
        PollrateProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        provider.setSamplerEnvironment(padEnvironment(1000));
        ConsoleCapture console;

        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.complete(), 60000);
        QCOMPARE(provider.receivedCount(), provider.sampleCount());
        QCOMPARE(provider.receivedCount(), 1000);
        QCOMPARE(provider.process()->arguments(), (QStringList{"duration", "1000"}));
        QCOMPARE(console.count("Start subTask[duration]"), 1);
        QVERIFY(!console.text().contains("Deal pollRateListData err"));

        // Every index was filled, with the sampler's six decimals cut to three.
        const PollRate& record = provider.pollRate();
        for (int i = 0; i < 1000; ++i) {
            QVERIFY2(record.durations[i] > 0.0, qPrintable(QString::number(i)));
            QVERIFY(record.durations[i] >= record.min && record.durations[i] <= record.max);
        }
        QVERIFY(QRegularExpression(R"(^\d+\.\d{3} Hz$)").match(provider.rateText()).hasMatch());
        QVERIFY(QRegularExpression(R"(^\d+/1000$)").match(provider.outliersText()).hasMatch());

        // The sampler ends by itself after "exit|0" and stays listed until Reset.
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);
        QCOMPARE(provider.process()->exitCode(), 0);
        QVERIFY(processList().contains(provider.process()));
        provider.reset();
        QVERIFY(!processList().contains(provider.process()));
    }

    // A run that cannot go on says why: the page leaves the running state (its button reads Begin
    // again), no sampler is left running, and the notice names the reason in the current language.
    void runThatCannotProgress_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("initFailure"); // SDL_Init fails with this error ("": it does not)
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("console");
        const QString probe = STICKPROBE_PATH;
        QTest::newRow("no controller") << "" << probe << "" << int(SamplerRun::Stop::noController)
                                       << "No controller found. Connect a controller, then press Begin again."
                                       << "stickprobe: No game controller: no device is connected";
        QTest::newRow("not a game controller")
            << "Plain Stick:joy" << probe << "" << int(SamplerRun::Stop::notGameController)
            << "The connected device is not a game controller, so this test cannot use it."
            << "stickprobe: Not a game controller: Plain Stick";
        QTest::newRow("SDL does not start")
            << "Pad" << probe << "no joystick subsystem" << int(SamplerRun::Stop::samplerFailed)
            << "The test cannot start: the sampler could not start SDL."
            << "stickprobe: fail|0no joystick subsystem";
        QTest::newRow("no sampler") << "Pad" << QDir::temp().filePath("padbench-none/stickprobe") << ""
                                    << int(SamplerRun::Stop::samplerMissing)
                                    << "The test cannot start: the sampler program could not be started."
                                    << "Start subTask[duration]";
    }
    void runThatCannotProgress() {
        QFETCH(QString, pads);
        QFETCH(QString, program);
        QFETCH(QString, initFailure);
        QFETCH(int, stop);
        QFETCH(QString, notice);
        QFETCH(QString, console);
        S::load({QStringLiteral("en"), {}});
        PollrateProvider provider;
        provider.setSamplerProgram(program);
        QProcessEnvironment env = padEnvironment(100);
        env.insert("PADSHIM_PADS", pads);
        if (!initFailure.isEmpty())
            env.insert("PADSHIM_INIT_FAILS", initFailure);
        provider.setSamplerEnvironment(env);
        QSignalSpy stopped(&provider, &SamplerRun::stoppedChanged);
        ConsoleCapture capture;

        provider.getStd();
        provider.setBtnReset(true); // what Begin does right after
        QTRY_VERIFY_WITH_TIMEOUT(provider.stopped() != SamplerRun::Stop::none, 20000);
        QCOMPARE(int(provider.stopped()), stop);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(provider.btnReset(), false);
        QCOMPARE(provider.stopNotice(), notice);
        QVERIFY2(capture.text().contains(console), qPrintable(capture.text()));
        QVERIFY(!provider.process() || provider.process()->state() == QProcess::NotRunning);

        S::load({QStringLiteral("zh"), QStringLiteral("CN")});
        QVERIFY(provider.stopNotice() != notice && !provider.stopNotice().isEmpty());
        S::load({QStringLiteral("en"), {}});
        // Reset (or a new Begin) clears the reason.
        provider.reset();
        QCOMPARE(provider.stopped(), SamplerRun::Stop::none);
        QCOMPARE(provider.stopNotice(), QString());
    }

    // A sampler killed mid-run: the rows so far stay, the button reads Begin, the notice says the
    // test stopped; the next Begin empties the rows and starts over.
    void samplerKilledMidRun_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("notice");
        QTest::newRow("SIGKILL") << int(SIGKILL) << int(SamplerRun::Stop::samplerCrashed)
                                 << "The test stopped: the sampler crashed or was ended. The samples so far are kept.";
        // SDL turns SIGTERM into its quit event: the sampler ends cleanly, but before its count.
        QTest::newRow("SIGTERM")
            << int(SIGTERM) << int(SamplerRun::Stop::samplerEnded)
            << "The test stopped: the sampler ended early (exit code 0). The samples so far are kept.";
    }
    void samplerKilledMidRun() {
        QFETCH(int, signal);
        QFETCH(int, stop);
        QFETCH(QString, notice);
        S::load({QStringLiteral("en"), {}});
        PollrateProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        provider.setSamplerEnvironment(padEnvironment(100));
        provider.getStd();
        provider.setBtnReset(true);
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 3, 30000);
        ::kill(pid_t(provider.process()->processId()), signal);

        QTRY_VERIFY_WITH_TIMEOUT(provider.stopped() != SamplerRun::Stop::none, 20000);
        QCOMPARE(int(provider.stopped()), stop);
        QCOMPARE(provider.stopNotice(), notice);
        QCOMPARE(provider.btnReset(), false);
        const int kept = provider.receivedCount();
        QVERIFY(kept >= 3 && kept < 1000);
        QVERIFY(provider.pollRate().durations[0] > 0.0);
        QCOMPARE(provider.maxText().endsWith(" ms"), true);

        provider.getStd();
        QCOMPARE(provider.stopped(), SamplerRun::Stop::none);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.pollRate().durations[0], 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 1, 30000);
        provider.reset();
    }

    // Reset during a run kills the sampler; nothing it wrote afterwards reaches the record.
    void resetDuringRun() {
        PollrateProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        provider.setSamplerEnvironment(padEnvironment(100));
        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 3, 30000);
        const qint64 pid = provider.process()->processId();
        QVERIFY(processExists(pid));

        provider.reset();
        QVERIFY(!processList().contains(provider.process()));
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        QTest::qWait(200);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.pollRate().durations, QList<double>(1000, 0.0));
    }

    // Stop during a run: the sampler is killed, the rows so far stay, nothing is told beyond the
    // button (running turns false, Begin again); the next Begin starts over. `running` is true
    // only between Begin and the run's end.
    void stopDuringRun() {
        PollrateProvider provider;
        provider.setSamplerProgram(STICKPROBE_PATH);
        provider.setSamplerEnvironment(padEnvironment(100));
        QSignalSpy running(&provider, &PollrateProvider::runningChanged);
        QVERIFY(!provider.running());
        provider.getStd();
        provider.setBtnReset(true);
        QVERIFY(provider.running());
        QCOMPARE(running.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(provider.receivedCount() >= 3, 30000);
        const qint64 pid = provider.process()->processId();

        provider.stop();
        QVERIFY(!provider.running());
        QCOMPARE(running.count(), 2);
        QCOMPARE(provider.stopped(), SamplerRun::Stop::byUser);
        QCOMPARE(provider.stopNotice(), QString());
        QCOMPARE(provider.btnReset(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        const int kept = provider.receivedCount();
        QVERIFY(kept >= 3 && kept < 1000);
        QVERIFY(provider.pollRate().durations[0] > 0.0);
        QTest::qWait(200);
        QCOMPARE(provider.receivedCount(), kept);

        provider.getStd();
        QVERIFY(provider.running());
        QCOMPARE(provider.receivedCount(), 0);
        provider.reset();
        QVERIFY(!provider.running());
    }
};

QTEST_GUILESS_MAIN(TestPollrateRun)
#include "tst_pollrate_run.moc"
