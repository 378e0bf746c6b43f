// A latency run against the rig emulator on a pseudo-terminal, through the real serial line: the
// self-test's figures, and every way the rig's side can go wrong (no rig, another version, a
// silent port, a rig pulled out, a garbled and lossy line).
#include "common/rig/qt_serial_line.h"
#include "rig_emulator.h"
#include "routes/gamepad_test/latency/providers/latency_run.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A quick schedule: the timing of a run, not its length, is what these cases look at.
LatencyRun::Options quick(LatencyRun::Mode mode, int presses) {
    LatencyRun::Options o;
    o.mode = mode;
    o.presses = presses;
    o.seed = 5;
    o.schedule = {presses, 3000, 8000, 2000, 4000, 1000, 5};
    o.greetingEveryMs = 250;
    return o;
}

struct Bench {
    explicit Bench(RigEmulatorOptions options) : rig(std::move(options)) {}
    bool start(const LatencyRun::Options& options) {
        if (!rig.start())
            return false;
        run.start(rig.portName(), options);
        return true;
    }
    bool waitForEnd(int ms = 30000) {
        return QTest::qWaitFor([this] { return !run.running(); }, ms);
    }
    RigEmulator rig;
    QtSerialLine line;
    LatencyRun run{&line};
};

} // namespace

class TestLatencyRun : public QObject {
    Q_OBJECT

private slots:
    void selfTestMeasuresTheRigAndTheLine();
    void refusesWhatIsNoRig_data();
    void refusesWhatIsNoRig();
    void noSuchPort();
    void portThatAnswersLate();
    void rigPulledOutKeepsThePresses();
    void garbledLineCountsWhatItLost();
};

void TestLatencyRun::selfTestMeasuresTheRigAndTheLine() {
    RigEmulatorOptions o;
    o.loopback = true;
    o.loopOnUs = 6;
    o.loopOffUs = 25;
    o.lineDelayUs = 40;
    o.clockStartUs = 4'294'966'000u; // wraps a second into the run
    Bench b(o);
    QSignalSpy progressed(&b.run, &LatencyRun::progressed);
    QVERIFY(b.start(quick(LatencyRun::Mode::selfTest, 40)));
    QVERIFY(b.waitForEnd());
    QCOMPARE(b.run.stage(), LatencyRun::Stage::done);
    QCOMPARE(b.run.hello(), (rig::Hello{1, "emulator", "1.0"}));
    QCOMPARE(progressed.count(), 40);
    const LatencyOutcome& out = b.run.outcome();
    QVERIFY(out.selfTest);
    QCOMPARE(out.samples.size(), 40);
    QCOMPARE(out.press.count, 40);
    QCOMPARE(out.release.count, 40);
    QCOMPARE(out.earlyPresses + out.missedPresses + out.earlyReleases + out.missedReleases + out.notPressed, 0);
    // The rig's own loop, on its own clock: 6 µs to close, 25 to open (its stamps are whole µs).
    QVERIFY2(std::abs(out.press.medianMs - 0.006) <= 0.0011, qPrintable(QString::number(out.press.medianMs)));
    QVERIFY2(std::abs(out.release.medianMs - 0.025) <= 0.0011, qPrintable(QString::number(out.release.medianMs)));
    // Every line took at least the line's 40 µs to come, and none came before its stamp.
    QCOMPARE(out.serial.count, 80);
    QVERIFY(out.serial.minMs >= 0.040 - out.boundMs);
    // No round trip can be shorter than the line's two ways: the bound is at least one of them.
    QVERIFY2(b.run.mapping().boundNs >= 40'000, qPrintable(QString::number(b.run.mapping().boundNs)));
    QCOMPARE(b.run.mapping().refused, 0);
    QCOMPARE(b.run.garbledLines(), 0);
}

void TestLatencyRun::refusesWhatIsNoRig_data() {
    QTest::addColumn<RigEmulatorOptions::Greeting>("greeting");
    QTest::addColumn<LatencyRun::Stop>("stop");
    QTest::addColumn<QString>("detail");
    QTest::newRow("another device") << RigEmulatorOptions::Greeting::notARig << LatencyRun::Stop::notARig << QString();
    QTest::newRow("silent port") << RigEmulatorOptions::Greeting::silent << LatencyRun::Stop::notARig << "no answer";
    QTest::newRow("protocol 2") << RigEmulatorOptions::Greeting::otherVersion << LatencyRun::Stop::otherProtocol << "2";
}

void TestLatencyRun::refusesWhatIsNoRig() {
    QFETCH(RigEmulatorOptions::Greeting, greeting);
    QFETCH(LatencyRun::Stop, stop);
    QFETCH(QString, detail);
    RigEmulatorOptions o;
    o.greeting = greeting;
    Bench b(o);
    QSignalSpy finished(&b.run, &LatencyRun::finished);
    QVERIFY(b.start(quick(LatencyRun::Mode::selfTest, 10)));
    QVERIFY(b.waitForEnd());
    QCOMPARE(b.run.stage(), LatencyRun::Stage::stopped);
    QCOMPARE(b.run.stop(), stop);
    QCOMPARE(b.run.stopDetail(), detail);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(b.run.records().size(), 0);
}

void TestLatencyRun::noSuchPort() {
    QtSerialLine line;
    LatencyRun run(&line);
    run.start(QStringLiteral("/dev/padbench-no-such-port"), quick(LatencyRun::Mode::selfTest, 10));
    QTRY_VERIFY(!run.running());
    QCOMPARE(run.stop(), LatencyRun::Stop::portFailed);
    QVERIFY2(run.stopDetail().startsWith(u"notFound"), qPrintable(run.stopDetail()));
}

// A port whose open takes a while to answer (a slow driver, a busy machine): the run waits for the
// answer, neither writing nor counting silence meanwhile, and a failure is told as what it is.
void TestLatencyRun::portThatAnswersLate() {
    class SlowLine : public SerialLine {
    public:
        void open(const QString&) override { ++opens; }
        void close() override {}
        void write(const QByteArray&, quint64) override { ++writes; }
        int opens = 0;
        int writes = 0;
    };
    SlowLine line;
    LatencyRun run(&line);
    run.start(QStringLiteral("COM9"), quick(LatencyRun::Mode::selfTest, 10));
    QCOMPARE(line.opens, 1);
    QTest::qWait(200); // forty ticks of the run's timer
    QVERIFY(run.running());
    QCOMPARE(run.stage(), LatencyRun::Stage::opening);
    QCOMPARE(line.writes, 0);
    emit line.failed(SerialLine::Failure::noAccess, QStringLiteral("Permission denied"));
    QVERIFY(!run.running());
    QCOMPARE(run.stop(), LatencyRun::Stop::portFailed);
    QCOMPARE(run.stopDetail(), QStringLiteral("noAccess: Permission denied"));
}

void TestLatencyRun::rigPulledOutKeepsThePresses() {
    RigEmulatorOptions o;
    o.loopback = true;
    o.pullAfterPresses = 6;
    Bench b(o);
    QVERIFY(b.start(quick(LatencyRun::Mode::selfTest, 30)));
    QVERIFY(b.waitForEnd());
    QCOMPARE(b.run.stop(), LatencyRun::Stop::rigLost);
    // The presses made before it went are kept and judged, the one it was making too.
    const LatencyOutcome& out = b.run.outcome();
    QVERIFY(b.run.pressesDone() >= 6 && b.run.pressesDone() < 30);
    QCOMPARE(out.samples.size(), b.run.records().size());
    QVERIFY(out.press.count >= b.run.pressesDone() - 1);
    QCOMPARE(out.press.count + out.missedPresses + out.notPressed, int(out.samples.size()));
}

void TestLatencyRun::garbledLineCountsWhatItLost() {
    RigEmulatorOptions o;
    o.loopback = true;
    // One byte in about 330 lost or garbled, a line in fifteen: an eighth of the pings lose an
    // answer. At 0.4 % each, a third of them did, and six lost in a row (three seconds without an
    // answer) came often enough to stop a run as a silent rig, as the run rightly does.
    o.dropByte = 0.0015;
    o.garbleByte = 0.0015;
    o.lineDelayUs = 150;
    o.lineJitterUs = 900;
    o.seed = 9;
    Bench b(o);
    QVERIFY(b.start(quick(LatencyRun::Mode::selfTest, 60)));
    QVERIFY(b.waitForEnd(60000));
    QCOMPARE(b.run.stage(), LatencyRun::Stage::done);
    const LatencyOutcome& out = b.run.outcome();
    // Every press is accounted for: timed, or lost with its line and counted.
    QCOMPARE(out.samples.size(), 60);
    QCOMPARE(out.press.count + out.earlyPresses + out.missedPresses + out.notPressed, 60);
    QVERIFY(b.run.garbledLines() > 0);
    QVERIFY(out.press.count > 30);
    // Lines that came whole keep their stamps: the loop's delay is still the rig's own.
    QVERIFY(std::abs(out.press.medianMs - 0.006) <= 0.0011);
    // A slower line cannot make the bound smaller than its fastest way.
    QVERIFY(b.run.mapping().boundNs >= 150'000);
    QCOMPARE(out.earlyPresses + out.earlyReleases, 0);
}

QTEST_GUILESS_MAIN(TestLatencyRun)
#include "tst_latency_run.moc"
