// The latency page's holder in a closed loop without a screen: the rig emulator on a
// pseudo-terminal, its output wired (through the virtual-pad shim's button pipe) to a virtual pad
// that the real sampler reads, with a delay of known distribution. The holder must recover that
// distribution within its stated bound, count early and missed presses exactly, and keep what it
// measured whatever ends a run: a pad that never answers, a rig wired to another button, a pad
// pulled out.
#include "catalogue/s.h"
#include "history/history_export.h"
#include "history/run_history.h"
#include "history/run_kinds.h"
#include "latency_loop.h"
#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {

double percentile(QList<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double h = (v.size() - 1) * p;
    const auto lo = qsizetype(std::floor(h));
    return lo + 1 < v.size() ? v[lo] + (h - lo) * (v[lo + 1] - v[lo]) : v[lo];
}

} // namespace

class TestLatencyProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!LatencyLoop::identity().isEmpty(), "no identity for the virtual pad"); }
    void recoversTheInjectedLatency();
    void countsEarlyAndMissedPresses();
    void padThatNeverAnswers_data();
    void padThatNeverAnswers();
    void padPulledOutKeepsThePresses();
};

void TestLatencyProvider::recoversTheInjectedLatency() {
    // 3 ms to see the contact, the next of the pad's 1 ms reports, 0.2 ms to the computer.
    RigEmulatorOptions o;
    o.lineDelayUs = 60;
    o.driftPpm = -35;
    o.clockStartUs = 4'294'960'000u; // the rig's clock wraps 7 s into the run
    LatencyLoop loop(o);
    QVERIFY(loop.started);
    LatencyProvider& h = *loop.holder;
    h.setPresses(150);

    // A pad run counts only after a passed self-test on this port.
    h.begin();
    QCOMPARE(h.notice(), S().latencyNeedsSelfTest());
    QVERIFY(!h.running());
    QVERIFY(loop.selfTest());
    QVERIFY(h.resultIsSelfTest());
    QCOMPARE(h.selfTestOutcome().press.count, LatencyProvider::kSelfTestPresses);

    loop.rig->setLoopback(false);
    QSignalSpy completed(&h, &LatencyProvider::padRunCompleted);
    h.begin();
    QVERIFY(h.running());
    QVERIFY(loop.waitWhileRunning(120000));
    QCOMPARE(h.run().stage(), LatencyRun::Stage::done);
    QCOMPARE(completed.count(), 1);
    const LatencyOutcome& out = h.outcome();
    QCOMPARE(out.samples.size(), 150);
    QCOMPARE(out.press.count, 150);
    QCOMPARE(out.release.count, 150);
    QCOMPARE(out.earlyPresses + out.missedPresses + out.earlyReleases + out.missedReleases + out.notPressed, 0);

    // Press by press, against what the emulator injected (after the self-test's presses). The rig's
    // edge, mapped onto this computer's clock, lies within the stated bound of when the emulator
    // made it, for every press: that is the bound's promise.
    const QList<RigEmulator::Press> injected = loop.rig->presses().mid(LatencyProvider::kSelfTestPresses);
    QCOMPARE(injected.size(), 150);
    QList<double> truePress, trueRelease;
    for (const LatencySample& s : out.samples) {
        const RigEmulator::Press& p = injected[qsizetype(s.id - 1)];
        QCOMPARE(p.id, s.id);
        truePress << p.pressLatencyNs / 1e6;
        trueRelease << p.releaseLatencyNs / 1e6;
        const PressRecord& r = h.run().records()[qsizetype(s.id - 1)];
        const double mappedEdgeNs = double(*r.answerDownNs) - s.pressMs * 1e6;
        QVERIFY2(std::abs(mappedEdgeNs - double(p.downNs)) <= s.boundMs * 1e6 + 1000,
                 qPrintable(QStringLiteral("press %1: the edge mapped %2 µs off, bound %3 µs")
                                .arg(s.id)
                                .arg((mappedEdgeNs - double(p.downNs)) / 1000)
                                .arg(s.boundMs * 1000)));
    }
    // The medians match the injected ones within the bound, plus what the sampler adds by itself
    // (taking the virtual pad's report from SDL's queue: some µs). A loaded machine stalls the
    // sampler now and then by milliseconds, which the tail of a run shows: the percentiles are for
    // bench_latency_recovery on a quiet machine, side by side with the injected ones.
    const double bound = out.boundMs;
    QVERIFY(bound > 0.06); // never below one way of the line
    const auto within = [bound](double measured, double truth, double readingMs) {
        return std::abs(measured - truth) <= bound + readingMs;
    };
    QVERIFY2(
        within(out.press.medianMs, percentile(truePress, 0.5), 0.1),
        qPrintable(QStringLiteral("%1 vs %2 ± %3").arg(out.press.medianMs).arg(percentile(truePress, 0.5)).arg(bound)));
    QVERIFY(within(out.release.medianMs, percentile(trueRelease, 0.5), 0.1));
    // 3.2 ms plus a uniform millisecond: between 3.2 and 4.2 ms.
    QVERIFY(out.press.minMs > 3.2 - bound && out.press.medianMs > 3.5 && out.press.medianMs < 3.9);
    // Every injected delay is within one 60 Hz frame; the share counts the measured ones, so a press
    // that a stall of the loaded machine held up past 16.7 ms falls out of it. The share is the
    // count of those within the frame, and (the median being under 4 ms) more than half.
    const auto onTime = std::count_if(out.samples.begin(), out.samples.end(), [](const LatencySample& s) {
        return s.press == Verdict::timed && s.pressMs <= kFrameAt60HzMs;
    });
    QCOMPARE(out.press.onTimeShare, double(onTime) / double(out.press.count));
    QVERIFY2(onTime > out.press.count / 2, qPrintable(QString::number(onTime)));
    // The pad's 1 ms beat is found, and every press has a phase in it.
    QVERIFY(out.grid.found);
    QVERIFY2(std::abs(out.grid.periodNs - 1e6) < 2000, qPrintable(QString::number(out.grid.periodNs)));
    QVERIFY(std::all_of(out.samples.begin(), out.samples.end(), [](const auto& s) { return s.pressPhase >= 0; }));
    // Latency against phase shows the polling: a press just after the pad read its buttons
    // (phase 0) waits almost the whole 1 ms for the next report, one just before it (phase 1)
    // hardly at all. By tenths of the interval, the median latency (a stalled press does not move
    // it) falls by most of that.
    QList<double> tenths[10];
    for (const LatencySample& s : out.samples)
        tenths[std::min(9, int(s.pressPhase * 10))] << s.pressMs;
    QVERIFY(!tenths[0].isEmpty() && !tenths[9].isEmpty());
    const double fall = percentile(tenths[0], 0.5) - percentile(tenths[9], 0.5);
    QVERIFY2(fall > 0.6, qPrintable(QString::number(fall)));
    QVERIFY(std::abs(h.run().mapping().driftPpm() + 35) < 10);
    QCOMPARE(h.notice(), S().latencyDone().arg(150).arg(QString::number(out.press.medianMs, 'f', 2)));

    // The history keeps the run as the page showed it: every press, the figures, the connection.
    const RunRecord record = latencyRecord(h);
    QCOMPARE(record.kind, runkind::latency);
    QCOMPARE(record.method, QStringLiteral("cable"));
    QCOMPARE(record.sampleCount, 150);
    QCOMPARE(record.samples.size(), 150);
    QCOMPARE(record.figures.value("pressMedianMs").toDouble(), out.press.medianMs);
    QCOMPARE(record.figures.value("boundMs").toDouble(), out.boundMs);
    QVERIFY(std::abs(record.figures.value("reportRateHz").toDouble() - 1000.0) < 3.0);
    const LatencyOutcome again = latencyOutcomeOf(record);
    QCOMPARE(again.press.count, out.press.count);
    QCOMPARE(again.press.medianMs, out.press.medianMs);
    QCOMPARE(again.release.p95Ms, out.release.p95Ms);
    QCOMPARE(again.samples.size(), out.samples.size());
    QCOMPARE(again.samples.back().pressPhase, out.samples.back().pressPhase);
    // Its file: the public tables' fields, then one row a press.
    const RunExport file = runExport(record);
    QCOMPARE(file.fileName, QStringLiteral("Korvan_latency_data.csv"));
    const QList<QByteArray> rows = file.data.split('\n');
    QVERIFY(rows[0].startsWith(
        "min_latency_ms,avg_latency_ms,max_latency_ms,jitter_ms,polling_rate_hz,connection,presses,"));
    const QList<QByteArray> figures = rows[1].split(',');
    QCOMPARE(figures[0], QByteArray::number(out.press.minMs, 'f', 2));
    QCOMPARE(figures[1], QByteArray::number(out.press.meanMs, 'f', 2));
    QCOMPARE(figures[3], QByteArray::number(out.press.sdMs, 'f', 2));
    QCOMPARE(figures[5], QByteArray("\"cable\""));
    QCOMPARE(rows[2], QByteArray());
    QCOMPARE(rows[3], QByteArray("press,press_verdict,press_ms,release_verdict,release_ms,bound_ms,phase"));
    QCOMPARE(rows.size(), 4 + 150 + 1);
    QVERIFY(rows[4].startsWith("1,timed," + QByteArray::number(out.samples[0].pressMs, 'f', 3) + ",timed,"));
    QCOMPARE(runSummary(record).headline,
             S().historyLatencyHeadline().arg(QString::number(out.press.medianMs, 'f', 2) + " ms",
                                              QString::number(out.release.medianMs, 'f', 2) + " ms"));
}

void TestLatencyProvider::countsEarlyAndMissedPresses() {
    RigEmulatorOptions o;
    o.earlyEvery = 7;
    o.missEvery = 11;
    LatencyLoop loop(o);
    QVERIFY(loop.started);
    LatencyProvider& h = *loop.holder;
    h.setPresses(80);
    QVERIFY(loop.selfTest());
    loop.rig->setLoopback(false);
    h.begin();
    QVERIFY(loop.waitWhileRunning(120000));
    QCOMPARE(h.run().stage(), LatencyRun::Stage::done);
    const LatencyOutcome& out = h.outcome();
    // A false trigger is early when its report came before the rig pressed. The pad makes it 5 ms
    // before; a machine that stalls the sampler longer than that hands it over after the press, and
    // then the page rightly times it: the press's own record tells which it was.
    int early = 0, missed = 0, stalledEarly = 0;
    const QList<RigEmulator::Press> injected = loop.padRunPresses();
    for (qsizetype i = 0; i < injected.size(); ++i) {
        const PressRecord& r = h.run().records()[i];
        if (injected[i].early && r.answerDownNs && *r.answerDownNs < injected[i].downNs)
            ++early;
        stalledEarly += injected[i].early && r.answerDownNs && *r.answerDownNs >= injected[i].downNs ? 1 : 0;
        missed += injected[i].missed ? 1 : 0;
    }
    QVERIFY(early > 0 && missed > 0);
    QCOMPARE(out.earlyPresses, early);
    QCOMPARE(out.missedPresses, missed);
    QCOMPARE(out.missedReleases, missed);
    QCOMPARE(out.press.count, 80 - early - missed);
    QVERIFY(stalledEarly <= 2);
    QCOMPARE(out.samples.size(), 80);
}

void TestLatencyProvider::padThatNeverAnswers_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("wiredTo");
    QTest::newRow("no answer at all") << true << 0;
    QTest::newRow("the rig on another button") << false << 1;
}

void TestLatencyProvider::padThatNeverAnswers() {
    QFETCH(bool, silent);
    QFETCH(int, wiredTo);
    RigEmulatorOptions o;
    o.padSilent = silent;
    o.button = wiredTo;
    LatencyLoop loop(o);
    QVERIFY(loop.started);
    LatencyProvider& h = *loop.holder;
    h.setPresses(50);
    h.setButton(0);
    QVERIFY(loop.selfTest());
    loop.rig->setLoopback(false);
    h.begin();
    QVERIFY(loop.waitWhileRunning(60000));
    QCOMPARE(h.run().stop(), LatencyRun::Stop::padSilent);
    // It gives up after the first few presses, every one of them kept as missed.
    QCOMPARE(h.outcome().missedPresses, 5);
    QCOMPARE(h.outcome().samples.size(), 5);
    const QStringList labels = h.buttonLabels();
    QCOMPARE(h.notice(), silent ? S().latencyPadSilent() : S().latencyPadAnsweredOther().arg(labels[1], labels[0]));
}

void TestLatencyProvider::padPulledOutKeepsThePresses() {
    LatencyLoop loop(RigEmulatorOptions{});
    QVERIFY(loop.started);
    LatencyProvider& h = *loop.holder;
    h.setPresses(400);
    QVERIFY(loop.selfTest());
    loop.rig->setLoopback(false);
    h.begin();
    QTRY_VERIFY_WITH_TIMEOUT(h.running() && !h.selfTesting() && h.pressesDone() >= 10, 60000);
    QFile unplug(loop.dir.filePath("unplug"));
    QVERIFY(unplug.open(QIODevice::WriteOnly));
    unplug.close();
    QVERIFY(loop.waitWhileRunning(30000));
    QCOMPARE(h.run().stop(), LatencyRun::Stop::padGone);
    QCOMPARE(h.notice(), S().padDisconnected());
    QVERIFY(h.hasResult());
    QVERIFY(h.outcome().press.count >= 10);
    QVERIFY(h.pressesDone() < 400);
}

QTEST_GUILESS_MAIN(TestLatencyProvider)
#include "tst_latency_provider.moc"
