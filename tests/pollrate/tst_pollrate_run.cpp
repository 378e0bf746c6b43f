// A whole report-rate run: the holder starts the real sampler, which reads a virtual pad that
// moves the left stick at a fixed rate.
#include "console_capture.h"
#include "fake_sampler.h"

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
        QVERIFY(QRegularExpression(R"(^\d+\.\d{3} hz$)").match(provider.rateText()).hasMatch());
        QVERIFY(QRegularExpression(R"(^\d+/1000$)").match(provider.outliersText()).hasMatch());

        // The sampler ends by itself after "exit|0" and stays listed until Reset.
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);
        QCOMPARE(provider.process()->exitCode(), 0);
        QVERIFY(processList().contains(provider.process()));
        provider.reset();
        QVERIFY(!processList().contains(provider.process()));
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
};

QTEST_GUILESS_MAIN(TestPollrateRun)
#include "tst_pollrate_run.moc"
