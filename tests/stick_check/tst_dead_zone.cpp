// The dead zones of a stick from guided slow pushes: where the output leaves 0, whether it jumps
// there, the time spent at full scale, the dead zone's shape, and the sequence that asks for each
// direction and for a push again when one does not count.
#include "stick_model.h"

#include "routes/gamepad_test/stick_check/models/dead_zone.h"

#include <QtTest>

#include <cmath>

using namespace stick;
using stickmodel::Model;

Q_DECLARE_METATYPE(std::vector<stick::StickReport>)
Q_DECLARE_METATYPE(stick::PushOutcome)
Q_DECLARE_METATYPE(stickmodel::Model)

namespace {

// A push of `reports` with its rest shifted on the x axis by `offset` raw units.
std::vector<StickReport> shifted(std::vector<StickReport> reports, int offset) {
    for (StickReport& r : reports)
        r.rawX = std::clamp(r.rawX + offset, -32768, 32767);
    return reports;
}

// A push whose output flickers at the dead zone's edge before it leaves for good.
std::vector<StickReport> flickering() {
    const Model m{.deadZone = 0.0995};
    std::vector<StickReport> reports = stickmodel::push(m, 0);
    // After the rest report: out at the edge, back to 0, out again, then the push goes on.
    std::vector<StickReport> flicker{reports[0], {reports[0].ms + 1, 3277, 0}, {reports[0].ms + 2, 0, 0}};
    for (std::size_t i = 1; i < reports.size(); ++i)
        flicker.push_back({reports[i].ms + 2, reports[i].rawX, reports[i].rawY});
    return flicker;
}

std::vector<StickReport> fullScaleLeftAs32768() {
    std::vector<StickReport> reports = stickmodel::push({.deadZone = 0.0995, .outer = 0.9}, 180);
    for (StickReport& r : reports)
        if (r.rawX == -32767)
            r.rawX = -32768;
    return reports;
}

} // namespace

class TestDeadZone : public QObject {
    Q_OBJECT
private slots:
    // One push, from its reports: the figures when it counts, else why not.
    void push_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<std::vector<StickReport>>("reports");
        QTest::addColumn<PushOutcome>("outcome");
        QTest::addColumn<int>("deadZoneRaw");
        QTest::addColumn<bool>("jump");
        QTest::addColumn<double>("ratio");    // first step / median step, ±5 %
        QTest::addColumn<double>("saturated"); // share, ±0.002
        using stickmodel::push;
        const auto measured = PushOutcome::measured;

        // 1000 ticks out to the edge, 0.1 % of full scale (32.8 raw) each, then let go. The dead
        // zones of "10 %" end at 9.95 % of the hand's travel, so that the output leaves 0 at the
        // 100th tick (10.0 %, 3277) in every direction. A stick without an outer dead zone comes within
        // 0.2 % of full scale, which counts as full scale, for its last 2 ticks before letting go:
        // 2 of the 901 ticks after its leave.
        QTest::newRow("no dead zone: leaves 0 in one step")
            << 0 << push({}, 0) << measured << 33 << false << 1.0 << 2 / 1000.0;
        QTest::newRow("round dead zone of 10 %, right: leaves at its edge, a jump")
            << 0 << push({.deadZone = 0.0995}, 0) << measured << 3277 << true << 99.3 << 2 / 901.0;
        QTest::newRow("the same, left") << 4 << push({.deadZone = 0.0995}, 180) << measured << 3277 << true << 99.3
                                        << 2 / 901.0;
        QTest::newRow("the same, up (raw Y negative)")
            << 2 << push({.deadZone = 0.0995}, 90) << measured << 3277 << true << 99.3 << 2 / 901.0;
        QTest::newRow("the same, down") << 6 << push({.deadZone = 0.0995}, 270) << measured << 3277 << true << 99.3
                                        << 2 / 901.0;
        // Full scale from 90 % of the hand's travel, so the output grows 1.125 times as fast
        // (36.9 raw a tick): it leaves 0 at 10.006 % (3279) and is at full scale from 89.9 % of the
        // hand's travel: 102 of the 901 ticks after its leave.
        QTest::newRow("outer dead zone from 90 %")
            << 0 << push({.deadZone = 0.0995, .outer = 0.9}, 0) << measured << 3279 << true << 3279 / 37.0
            << 102 / 901.0;
        QTest::newRow("outer dead zone, left, full scale as -32768")
            << 4 << fullScaleLeftAs32768() << measured << 3279 << true << 3279 / 37.0 << 102 / 901.0;
        // A dead zone of 6 % whose output starts at 15 % (4915) and then grows 0.904 times as
        // fast as the hand (29.6 raw a tick, median step 30), within 0.2 % of full scale for 3 ticks.
        QTest::newRow("anti-dead zone: lands at 15 %")
            << 0 << push({.deadZone = 0.06, .land = 0.15}, 0) << measured << 4915 << true << 4915 / 30.0
            << 3 / 941.0;
        // Rescaled from 0 at its edge: the output leaves 0 half a tick's step after the edge (18
        // raw, half the median step of 36), and the dead zone leaves no other trace in the values.
        QTest::newRow("dead zone rescaled from 0: no trace")
            << 0 << push({.deadZone = 0.0995, .land = 0}, 0) << measured << 18 << false << 0.5 << 2 / 901.0;
        // A 9-bit stick (128 raw a step): the leave comes at the first step at or past 10 % (26
        // steps), the steps of the push are the stick's own, and its top step (32768, clamped)
        // is reached 2 ticks before letting go.
        QTest::newRow("9-bit stick with a 10 % dead zone")
            << 0 << push({.deadZone = 0.0995, .quantum = 128}, 0) << measured << 3328 << true << 26.0 << 2 / 901.0;
        // At rest 300 raw left of the centre: the output crosses 0 (from -5 to 28) as any other
        // value.
        QTest::newRow("resting off the centre: no dead zone holds it")
            << 0 << shifted(push({}, 0), -300) << measured << 0 << false << 1.0 << 0.0;
        QTest::newRow("flickering at the edge: the last departure from 0 counts")
            << 0 << flickering() << measured << 3277 << true << 99.3 << 2 / 901.0;

        // Diagonals: a round dead zone leaves at its radius; a square one only where both axes
        // have left theirs: on the diagonal at √2 times it (2 × 3267 raw at the 141st tick), 5°
        // off it further out still (x 3891 and y 3265 at the 155th tick). A diagonal's steps are
        // those of the axis that moves further: the round one's first step is 2317 on each axis
        // against 23 a tick, the square one's 3267 against 23, and 5° off the diagonal y's 3265
        // alone (x had left already) against x's 25 a tick.
        QTest::newRow("round, diagonal") << 1 << push({.deadZone = 0.0995}, 45) << measured << 3277 << true << 100.7
                                         << 2 / 901.0;
        QTest::newRow("square, diagonal")
            << 3 << push({.deadZone = 0.0995, .square = true}, 135) << measured << 4620 << true << 142.0
            << 2 / 860.0;
        QTest::newRow("square, 5° off the diagonal")
            << 7 << push({.deadZone = 0.0995, .square = true}, 320) << measured << 5079 << true << 130.6 << 0.0;

        QTest::newRow("too fast: 2.5 % a report") << 0 << push({.deadZone = 0.0995}, 0, 40) << PushOutcome::tooFast
                                                  << 0 << false << 0.0 << 0.0;
        QTest::newRow("up instead of right") << 0 << push({.deadZone = 0.0995}, 90) << PushOutcome::wrongDirection
                                             << 0 << false << 0.0 << 0.0;
        QTest::newRow("the diagonal pushed along the axis")
            << 1 << push({.deadZone = 0.0995}, 20) << PushOutcome::wrongDirection << 0 << false << 0.0 << 0.0;
        QTest::newRow("not to the edge") << 0 << push({.deadZone = 0.0995}, 0, 1000, 0.7) << PushOutcome::notToEdge
                                         << 0 << false << 0.0 << 0.0;
    }
    void push() {
        QFETCH(int, direction);
        QFETCH(std::vector<StickReport>, reports);
        QFETCH(PushOutcome, outcome);
        QFETCH(int, deadZoneRaw);
        QFETCH(bool, jump);
        QFETCH(double, ratio);
        QFETCH(double, saturated);
        const PushResult result = measurePush(direction, reports);
        QCOMPARE(result.outcome, outcome);
        if (outcome != PushOutcome::measured)
            return;
        const PushFigures& f = result.figures;
        QCOMPARE(f.direction, direction);
        QCOMPARE(f.deadZoneRaw, deadZoneRaw);
        QCOMPARE(f.restsAtZero, deadZoneRaw > 0);
        if (!isDiagonal(direction))
            QCOMPARE(f.deadZone, deadZoneRaw / kFullScale);
        QCOMPARE(f.jump, jump);
        QVERIFY2(std::abs(f.stepRatio / ratio - 1) < 0.05, qPrintable(QString::number(f.stepRatio)));
        QVERIFY2(std::abs(f.saturatedShare - saturated) < 1e-6, qPrintable(QString::number(f.saturatedShare, 'f', 4)));
        QVERIFY(f.peak >= kPushEdge);
        QVERIFY(componentAlong(direction, f.leave) > 0);
    }

    void shape_data() {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("ratio");
        QTest::newRow("round 10 %") << Model{.deadZone = 0.0995} << int(DeadZoneShape::round) << 1.0;
        QTest::newRow("square 10 %") << Model{.deadZone = 0.0995, .square = true} << int(DeadZoneShape::square) << 1.414;
        QTest::newRow("round, landing at 15 %") << Model{.deadZone = 0.06, .land = 0.15} << int(DeadZoneShape::round)
                                                << 1.0;
        QTest::newRow("square 4 % on a 9-bit stick")
            << Model{.deadZone = 0.04, .square = true, .quantum = 128} << int(DeadZoneShape::square) << 1.414;
        QTest::newRow("none") << Model{} << int(DeadZoneShape::none) << 0.0;
    }
    void shape() {
        QFETCH(Model, model);
        QFETCH(int, shape);
        QFETCH(double, ratio);
        std::array<std::optional<PushFigures>, kPushDirections> pushes;
        QCOMPARE(int(deadZoneShape(pushes).shape), int(DeadZoneShape::unknown));
        for (int d = 0; d < kPushDirections; ++d) {
            const PushResult r = measurePush(d, stickmodel::push(model, directionDegrees(d)));
            QCOMPARE(r.outcome, PushOutcome::measured);
            pushes[std::size_t(d)] = r.figures;
            if (d < kPushDirections - 1)
                QCOMPARE(int(deadZoneShape(pushes).shape), int(DeadZoneShape::unknown));
        }
        const ShapeFigures s = deadZoneShape(pushes);
        QCOMPARE(int(s.shape), shape);
        QVERIFY2(std::abs(s.ratio - ratio) < 0.03, qPrintable(QString::number(s.ratio)));
    }

    // The guided sequence: each direction in turn; a push that does not count is asked for again
    // and leaves the step where it was; the sweep waits for the stick to come to rest first.
    void sequence() {
        const Model m{.deadZone = 0.0795}; // leaves 0 at 8 % (2621), on a diagonal at 2622
        DeadZoneSweep sweep;
        QVERIFY(!sweep.running());
        QCOMPARE(sweep.currentDirection(), -1);
        QVERIFY(!sweep.add({0, 0, 0}));

        sweep.begin();
        QCOMPARE(sweep.phase(), DeadZoneSweep::Phase::waitingForRest);
        // Held out when Begin was pressed: nothing counts until it is back.
        QVERIFY(!sweep.add({10, 20000, 0}));
        QVERIFY(!sweep.add({20, 32767, 0}));
        QCOMPARE(sweep.phase(), DeadZoneSweep::Phase::waitingForRest);

        std::int64_t t = 1000;
        const auto feed = [&](const std::vector<StickReport>& reports) {
            int ended = 0;
            for (const StickReport& r : reports)
                ended += sweep.add({t + r.ms, r.rawX, r.rawY}) ? 1 : 0;
            t += reports.back().ms + 100;
            return ended;
        };
        QCOMPARE(feed({{0, 0, 0}}), 0);
        QCOMPARE(sweep.phase(), DeadZoneSweep::Phase::ready);

        QList<int> asked;
        for (int i = 0; i < kPushDirections; ++i) {
            const int d = sweep.currentDirection();
            asked << d;
            QCOMPARE(sweep.step(), i);
            if (i == 2) {
                // Too fast, then the wrong way: asked again each time, the step stays.
                QCOMPARE(feed(stickmodel::push(m, directionDegrees(d), 30, 1.0, 3, 0)), 1);
                QCOMPARE(sweep.retry(), std::optional(PushOutcome::tooFast));
                QCOMPARE(feed(stickmodel::push(m, directionDegrees(d) + 90, 1000, 1.0, 3, 0)), 1);
                QCOMPARE(sweep.retry(), std::optional(PushOutcome::wrongDirection));
                QCOMPARE(sweep.step(), i);
                QCOMPARE(sweep.currentDirection(), d);
                QVERIFY(!sweep.push(d));
            }
            QCOMPARE(feed(stickmodel::push(m, directionDegrees(d), 1000, 1.0, 3, 0)), 1);
            QCOMPARE(sweep.retry(), std::nullopt);
            QVERIFY(sweep.push(d));
            QCOMPARE(sweep.push(d)->deadZoneRaw, isDiagonal(d) ? 2622 : 2621);
        }
        QCOMPARE(asked, (QList<int>{0, 4, 2, 6, 1, 3, 5, 7}));
        QVERIFY(sweep.done());
        QCOMPARE(sweep.currentDirection(), -1);
        QCOMPARE(int(sweep.shape().shape), int(DeadZoneShape::round));
        // Done is done.
        QVERIFY(!sweep.add({t, 32767, 0}));

        const DeadZoneSweep again = DeadZoneSweep::stored(sweep.pushes());
        QVERIFY(again.done());
        QCOMPARE(again.push(5)->deadZoneRaw, sweep.push(5)->deadZoneRaw);
        QCOMPARE(int(again.shape().shape), int(DeadZoneShape::round));
    }
};

QTEST_APPLESS_MAIN(TestDeadZone)
#include "tst_dead_zone.moc"
