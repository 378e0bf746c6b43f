// What both test holders share: the sampler's status lines ("pad|", "floor|", "nopad|", "gone|",
// "exit|0") and the run's end, the pad under test, the stop on leaving the page or on a pad that
// goes, and the instruction for a pad that does not move. Lines are fed to the holder, and a
// fake sampler stands in for the child where its exit code or its arguments matter.
#include "console_capture.h"
#include "fake_sampler.h"

#include "catalogue/messages_all.h"
#include "catalogue/s.h"
#include "common/process/process_list.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A timer the test fires by hand: no test waits for two seconds to pass.
class ManualTimer : public RunTimer {
public:
    void arm(int ms, std::function<void()> fire) override {
        armedMs = ms;
        m_fire = std::move(fire);
    }
    void disarm() override { m_fire = nullptr; }
    void fire() {
        if (auto f = m_fire) {
            m_fire = nullptr;
            f();
        }
    }
    [[nodiscard]] bool armed() const { return bool(m_fire); }
    int armedMs = 0;

private:
    std::function<void()> m_fire;
};

ManualTimer* useManualTimer(SamplerRun& run) {
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* raw = timer.get();
    run.setRunTimer(std::move(timer));
    return raw;
}

// A sampler that writes `lines` (printf text), then either ends with `exitCode` or, with -1, waits
// to be killed; it leaves its arguments in $MARKER.args.
QString samplerBody(const QString& lines, int exitCode) {
    QString body = QStringLiteral(R"(printf '%s\n' "$@" > "$MARKER.args"
printf '%1'
: > "$MARKER"
)").arg(lines);
    body += exitCode < 0 ? QStringLiteral("exec sleep 30") : QStringLiteral("exit %1").arg(exitCode);
    return body;
}

const AppLocale kEnglish{QStringLiteral("en"), {}};
const AppLocale kChinese{QStringLiteral("zh"), QStringLiteral("CN")};

QString en(const char* key) {
    return messages::english().value(QString::fromLatin1(key));
}
QString zh(const char* key) {
    return messages::chineseChina().value(QString::fromLatin1(key));
}

QByteArray argumentsOf(const FakeSampler& fake) {
    QFile args(fake.marker() + ".args");
    return args.open(QIODevice::ReadOnly) ? args.readAll() : QByteArray();
}

} // namespace

class TestSamplerRunStatus : public QObject {
    Q_OBJECT

private slots:
    void floorLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("p99");
        QTest::addColumn<qlonglong>("hz");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("refused");
        QTest::newRow("floor of an older sampler")
            << "floor|1.250|3.500|120.000|10000000\r" << true << 3.5 << 10000000LL << "" << "" << false;
        QTest::newRow("nanosecond counter")
            << "floor|0.100|0.300|9.000|1000000000" << true << 0.3 << 1000000000LL << "" << "" << false;
        QTest::newRow("realtime granted") << "floor|1.250|3.500|120.000|10000000|realtime|realtime\r" << true << 3.5
                                          << 10000000LL << "realtime" << "realtime" << false;
        QTest::newRow("realtime made high") << "floor|1.250|3.500|120.000|10000000|high|realtime" << true << 3.5
                                            << 10000000LL << "high" << "realtime" << true;
        QTest::newRow("nice -20 refused") << "floor|0.100|0.300|9.000|1000000000|nice0|nice-20" << true << 0.3
                                          << 1000000000LL << "nice0" << "nice-20" << true;
        QTest::newRow("field missing") << "floor|1.250|3.500|10000000" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("priority without the class asked")
            << "floor|1.250|3.500|120.000|10000000|high" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("priority that is no word")
            << "floor|1.250|3.500|120.000|10000000|High Class|realtime" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("empty priority") << "floor|1.250|3.500|120.000|10000000||realtime" << false << 0.0 << 0LL << ""
                                        << "" << false;
        QTest::newRow("not a number") << "floor|1.250|fast|120.000|10000000" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("nan") << "floor|1.250|nan|120.000|10000000" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("negative") << "floor|1.250|-3.5|120.000|10000000" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("counter zero") << "floor|1.250|3.500|120.000|0" << false << 0.0 << 0LL << "" << "" << false;
        QTest::newRow("counter fraction") << "floor|1.250|3.500|120.000|1e7" << false << 0.0 << 0LL << "" << "" << false;
    }
    void floorLine() {
        QFETCH(QString, line);
        QFETCH(bool, known);
        PollrateProvider provider;
        QSignalSpy floor(&provider, &SamplerRun::floorChanged);
        ConsoleCapture console;
        provider.listData(line);
        QCOMPARE(provider.hasFloor(), known);
        QCOMPARE(floor.count(), known ? 1 : 0);
        QCOMPARE(provider.refusedCount(), 0); // a status line is never a lost sample
        QCOMPARE(console.count("Sampler floor line not understood"), known ? 0 : 1);
        if (known) {
            QTEST(provider.floor().loopP99Us, "p99");
            QTEST(qlonglong(provider.floor().counterHz), "hz");
            QTEST(provider.floor().priority, "priority");
            QTEST(provider.floor().priorityAsked, "asked");
            QTEST(provider.floor().priorityRefused(), "refused");
        }
    }

    // Status lines never reach the data handler, and "pad|" tells which pad was measured.
    void padLine() {
        ResolutionProvider provider;
        QSignalSpy pad(&provider, &SamplerRun::measuredPadChanged);
        provider.listData("pad|045e:028e:Xbox 360 Controller#1\r");
        QCOMPARE(provider.measuredPad(), "045e:028e:Xbox 360 Controller#1");
        QCOMPARE(pad.count(), 1);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.refusedCount(), 0);
    }

    // The run completes when the sampler says it has written its count, not with the last index.
    void completesOnExitLine() {
        PollrateProvider provider;
        provider.setSampleCount(3);
        provider.reset();
        QSignalSpy complete(&provider, &SamplerRun::completeChanged);
        provider.listData("|2|7.800000\r");
        QCOMPARE(provider.receivedCount(), 3);
        QVERIFY(!provider.complete());
        provider.listData("|0|7.800000\r");
        provider.listData("|1|7.800000\r");
        QVERIFY(!provider.complete());
        provider.listData("exit|0");
        QVERIFY(provider.complete());
        QCOMPARE(complete.count(), 1);
        QCOMPARE(provider.samplesText(), ""); // nothing lost, nothing to say
        provider.reset();
        QVERIFY(!provider.complete());
        QCOMPARE(complete.count(), 2);
    }

    // "--pad <identity>" is appended as two arguments, the identity whole however it reads.
    void padArguments_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QByteArray>("arguments");
        QTest::newRow("first pad that moves") << "" << QByteArray("duration\n1000\n");
        QTest::newRow("named pad") << "045e:028e:Xbox 360 Controller#1"
                                   << QByteArray("duration\n1000\n--pad\n045e:028e:Xbox 360 Controller#1\n");
        QTest::newRow("shell characters") << "a b;$(touch x)'\"#2"
                                          << QByteArray("duration\n1000\n--pad\na b;$(touch x)'\"#2\n");
    }
    void padArguments() {
        QFETCH(QString, identity);
        FakeSampler fake(samplerBody("start|0\\r\\nduration test\\r\\n", -1));
        PollrateProvider provider;
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        provider.setPadIdentity(identity);
        provider.getStd();
        QVERIFY(fake.waitForMarkerBlocking());
        QTEST(argumentsOf(fake), "arguments");
        provider.reset();
    }

    // The sampler's own reasons to stop, and the app's: each leaves the running state with its
    // notice, keeps the rows so far, and leaves no sampler running.
    void stops_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("exitCode"); // -1: the sampler runs on until the app acts
        QTest::addColumn<QString>("action"); // "", "padGone", "leavePage"
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("noticeEn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::newRow("pad not connected") << "start|0\\r\\nduration test\\r\\nnopad|045e:028e:Pad#1\\r\\n" << 4 << ""
                                           << int(SamplerRun::Stop::padMissing)
                                           << en("padNotConnected") << "padNotConnected" << 0;
        QTest::newRow("pad unplugged") << "start|0\\r\\nduration test\\r\\n|0|7.800000\\r\\n|1|7.800000\\r\\n"
                                          "gone|045e:028e:Pad#1\\r\\nfloor|1.0|2.0|3.0|1000000000\\r\\n"
                                       << 5 << "" << int(SamplerRun::Stop::padGone)
                                       << en("padDisconnected") << "padDisconnected" << 2;
        QTest::newRow("app saw the pad go") << "start|0\\r\\nduration test\\r\\n|0|7.800000\\r\\n" << -1 << "padGone"
                                            << int(SamplerRun::Stop::padGone)
                                            << en("padDisconnected") << "padDisconnected" << 1;
        QTest::newRow("page left") << "start|0\\r\\nduration test\\r\\n|0|7.800000\\r\\n" << -1 << "leavePage"
                                   << int(SamplerRun::Stop::leftPage)
                                   << en("runStoppedOnLeave") << "runStoppedOnLeave" << 1;
    }
    void stops() {
        QFETCH(QString, lines);
        QFETCH(int, exitCode);
        QFETCH(QString, action);
        QFETCH(int, rows);
        QFETCH(int, stop);
        QFETCH(QString, key);
        S::load(kEnglish);
        FakeSampler fake(samplerBody(lines, exitCode));
        PollrateProvider provider;
        provider.setSampleCount(10);
        provider.reset();
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        QSignalSpy stopped(&provider, &SamplerRun::stoppedChanged);

        provider.getStd();
        provider.setBtnReset(true);
        QTRY_COMPARE_WITH_TIMEOUT(provider.samplesIn(), rows, 20000);
        if (action == "padGone")
            provider.padGone();
        else if (action == "leavePage")
            provider.leavePage();

        QTRY_COMPARE_WITH_TIMEOUT(int(provider.stopped()), stop, 20000);
        QTEST(provider.stopNotice(), "noticeEn");
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!provider.btnReset());
        QVERIFY(!provider.complete());
        QCOMPARE(provider.samplesIn(), rows);
        QCOMPARE(provider.pollRate().durations.first(), rows > 0 ? 8.0 : 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);
        QVERIFY(!processList().contains(provider.process()) || exitCode >= 0);
        // A stop that the app made stays: nothing of the killed child's end overwrites it.
        QTest::qWait(50);
        QCOMPARE(int(provider.stopped()), stop);

        S::load(kChinese);
        QCOMPARE(provider.stopNotice(), zh(key.toLatin1().constData()));
        S::load(kEnglish);
    }

    // Leaving the page after the run finished, or before any run, changes nothing.
    void leavingAFinishedRun() {
        PollrateProvider provider;
        provider.setSampleCount(2);
        provider.reset();
        provider.listData("|0|7.800000");
        provider.listData("|1|7.800000");
        provider.listData("exit|0");
        QSignalSpy stopped(&provider, &SamplerRun::stoppedChanged);
        provider.leavePage();
        provider.padGone();
        QVERIFY(provider.complete());
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(provider.rateText(), "125.000 Hz");

        PollrateProvider idle;
        idle.leavePage();
        QCOMPARE(int(idle.stopped()), int(SamplerRun::Stop::none));
    }

    // A pad that does not move: after the wait the page is told, and the first sample clears it.
    void stillPad() {
        FakeSampler fake(samplerBody("start|0\\r\\nresolution test\\r\\n", -1));
        ResolutionProvider provider;
        ManualTimer* timer = useManualTimer(provider);
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        QSignalSpy waiting(&provider, &SamplerRun::waitingForMovementChanged);

        provider.getStd();
        QVERIFY(timer->armed());
        QCOMPARE(timer->armedMs, SamplerRun::kStillPadMs);
        QVERIFY(!provider.waitingForMovement());
        timer->fire();
        QVERIFY(provider.waitingForMovement());

        provider.listData("|0|100|0|0|0|0.5\r");
        QVERIFY(!provider.waitingForMovement());
        QCOMPARE(waiting.count(), 2);

        // The instruction names the chosen axis.
        S::load(kEnglish);
        provider.setTestAxis(2);
        QCOMPARE(provider.stillNotice(), en("moveAxisSlowly").arg(en("rsX")));

        // A sample before the wait is over: no instruction at all.
        provider.reset();
        provider.getStd();
        provider.listData("|0|100|0|0|0|0.5\r");
        QVERIFY(!timer->armed());
        timer->fire();
        QVERIFY(!provider.waitingForMovement());
        QCOMPARE(waiting.count(), 2);
        // Reset takes the instruction away too.
        provider.reset();
        provider.getStd();
        timer->fire();
        QVERIFY(provider.waitingForMovement());
        provider.reset();
        QVERIFY(!provider.waitingForMovement());
    }
};

QTEST_GUILESS_MAIN(TestSamplerRunStatus)
#include "tst_sampler_run_status.moc"
