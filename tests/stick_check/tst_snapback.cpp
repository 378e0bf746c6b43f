// Snapback: a stick held at the edge and let go. The overshoot past the centre, the time until it
// stays within the drift limit, the input the other way that a game sees, and a release that a
// hand guided back.
#include "routes/gamepad_test/stick_check/models/snapback.h"

#include <QPointF>
#include <QtTest>

using namespace stick;

namespace {

struct Report {
    std::int64_t ms;
    QPointF p; // normalised, y up
};
using Reports = QList<Report>;

// Held to the right at full scale, then let go at 1000 ms: `after` are the positions (along the
// x axis) that follow, `stepMs` apart, the first one at the release.
Reports released(const QList<double>& after, std::int64_t stepMs = 20, QPointF held = {1.0, 0.0}) {
    Reports reports{{500, held * 0.95}, {600, held}};
    std::int64_t t = 1000;
    const double r = std::hypot(held.x(), held.y());
    for (double a : after) {
        reports << Report{t, held / r * a};
        t += stepMs;
    }
    return reports;
}

} // namespace

Q_DECLARE_METATYPE(Reports)

class TestSnapback : public QObject {
    Q_OBJECT
private slots:
    void release_data() {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<double>("overshoot");
        QTest::addColumn<int>("settleMs");
        QTest::addColumn<bool>("opposite");
        QTest::addColumn<int>("oppositeMs");
        QTest::addColumn<double>("degrees");

        // Swinging past the centre by 24 %, half as far back each time, 20 ms a swing: within 5 %
        // from the fifth report on (80 ms), the other way beyond 5 % for 20 ms twice.
        QTest::newRow("overshoot 24 %") << released({0.35, -0.24, 0.12, -0.06, 0.03, 0.0}) << true << 24.0 << 80
                                        << true << 40 << 0.0;
        QTest::newRow("no overshoot") << released({0.3, 0.02, 0.0}) << true << 0.0 << 20 << false << 0 << 0.0;
        // Past the centre, but not beyond a game's dead zone: no input the other way.
        QTest::newRow("overshoot within the limit")
            << released({0.3, -0.04, 0.01}) << true << 4.0 << 20 << false << 0 << 0.0;
        // Held up and to the left: the overshoot is measured along that direction.
        QTest::newRow("held diagonally")
            << released({0.3, -0.15, 0.02}, 10, QPointF(-0.7071, 0.7071)) << true << 15.0 << 20 << true << 10 << 135.0;
        // It comes within the limit once, then swings out again: only the last arrival counts.
        QTest::newRow("back out after calming")
            << released({0.3, 0.04, -0.07, 0.02}, 30) << true << 7.0 << 90 << true << 30 << 0.0;
        // It stays 8 % off the centre: it does not settle within 3 s.
        QTest::newRow("never settles") << released({0.3, 0.08}) << true << 0.0 << -1 << false << 0 << 0.0;
        QTest::newRow("resting the other way, beyond the limit")
            << released({0.3, -0.08}) << true << 8.0 << -1 << true << 2980 << 0.0;
        // A hand brings it back: a tenth of full scale in 50 ms, half way only after 150 ms.
        QTest::newRow("guided back") << released({0.8, 0.7, 0.6, 0.5, 0.3, 0.0}, 50) << false << 0.0 << 0 << false << 0
                                     << 0.0;
    }
    void release() {
        QFETCH(Reports, reports);
        QFETCH(bool, measured);
        SnapbackWatch w;
        w.begin();
        QCOMPARE(w.phase(), SnapbackWatch::Phase::waitingForHold);
        int ended = 0;
        for (const Report& r : reports)
            ended += w.add(r.ms, {r.p.x(), r.p.y()}) ? 1 : 0;
        // Time passes with nothing reported, the watch woken when it asks.
        for (int i = 0; i < 10 && w.wakeAtMs() >= 0; ++i)
            ended += w.closeIfDue(w.wakeAtMs()) ? 1 : 0;
        QCOMPARE(ended, 1);
        if (!measured) {
            QVERIFY(w.retryGuided());
            QCOMPARE(w.phase(), SnapbackWatch::Phase::waitingForHold);
            QVERIFY(!w.figures());
            return;
        }
        QFETCH(double, overshoot);
        QFETCH(int, settleMs);
        QFETCH(bool, opposite);
        QFETCH(int, oppositeMs);
        QFETCH(double, degrees);
        QVERIFY(w.done());
        const SnapbackFigures& f = *w.figures();
        QVERIFY2(std::abs(f.overshootPercent - overshoot) < 0.1, qPrintable(QString::number(f.overshootPercent)));
        QCOMPARE(f.settleMs, settleMs);
        QCOMPARE(f.oppositeInput, opposite);
        QCOMPARE(f.oppositeMs, oppositeMs);
        QVERIFY2(std::abs(f.heldDegrees - degrees) < 0.1, qPrintable(QString::number(f.heldDegrees)));
    }

    // What the watch waits for, and when it wakes: the let-go deadline, then the settle window or
    // the timeout; a stick that goes back to the edge is held again; a report that comes after the
    // window closed does not count.
    void timing() {
        SnapbackWatch w;
        QVERIFY(!w.add(0, {1, 0}));
        QCOMPARE(w.wakeAtMs(), -1);
        w.begin();
        QVERIFY(!w.add(100, {0.5, 0})); // not at the edge: nothing
        QCOMPARE(w.phase(), SnapbackWatch::Phase::waitingForHold);
        QVERIFY(!w.add(200, {0, -0.95}));
        QCOMPARE(w.phase(), SnapbackWatch::Phase::held);
        QVERIFY(!w.add(1000, {0, -0.7}));
        QCOMPARE(w.phase(), SnapbackWatch::Phase::released);
        QCOMPARE(w.wakeAtMs(), 1000 + kLetGoMs + 1);
        QVERIFY(!w.add(1020, {0, -1.0})); // back at the edge: held again
        QCOMPARE(w.phase(), SnapbackWatch::Phase::held);
        QVERIFY(!w.add(2000, {0, -0.4}));
        QVERIFY(!w.add(2010, {0, 0.1}));
        QCOMPARE(w.wakeAtMs(), 2000 + kSettleTimeoutMs);
        QVERIFY(!w.add(2020, {0, 0.01}));
        QCOMPARE(w.wakeAtMs(), 2020 + kSettleWindowMs);
        QVERIFY(!w.closeIfDue(2519));
        // Late: the window closed at 2520, before this report.
        QVERIFY(w.add(2600, {0, 0.5}));
        QVERIFY(w.done());
        QCOMPARE(w.figures()->settleMs, 20);
        QVERIFY2(std::abs(w.figures()->overshootPercent - 10.0) < 1e-9, "");
        QVERIFY2(std::abs(w.figures()->heldDegrees - 270.0) < 1e-9, "");
        QVERIFY(!w.add(2700, {1, 0}));

        const SnapbackWatch again = SnapbackWatch::stored(*w.figures());
        QVERIFY(again.done());
        QCOMPARE(again.figures()->settleMs, 20);
    }
};

QTEST_APPLESS_MAIN(TestSnapback)
#include "tst_snapback.moc"
