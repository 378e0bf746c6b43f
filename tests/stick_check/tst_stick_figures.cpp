// The stick check's figures: scale and sectors, drift of a released stick over its window, and
// range and circularity of a stick turned along its edge.
#include "routes/gamepad_test/stick_check/models/stick_figures.h"

#include <QPointF>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace stick;

namespace {

using Path = QList<QPointF>;                // normalised positions, y up
using Reports = QList<QPair<int, QPointF>>; // ms after Begin, position

// Positions as the pad reports them: each passes through the raw axis values first.
Position reported(QPointF p) {
    return fromRaw(static_cast<int>(std::lround(p.x() * kFullScale)),
                   static_cast<int>(std::lround(-p.y() * kFullScale)));
}

// `turns` turns anticlockwise along a circle of radius r around (cx, cy), every `step` degrees,
// both ends included.
Path circle(double r, double turns, double cx = 0, double cy = 0, double step = 0.5) {
    Path path;
    const auto steps = std::lround(360.0 * turns / step);
    for (long k = 0; k <= steps; ++k) {
        const double rad = double(k) * step * std::numbers::pi / 180.0;
        path << QPointF(cx + r * std::cos(rad), cy + r * std::sin(rad));
    }
    return path;
}

// Along the edge of a square gate of half-side `a`.
Path squareGate(double a, double turns) {
    Path path;
    for (const QPointF& p : circle(1.0, turns, 0, 0, 0.1)) {
        const double m = std::max(std::abs(p.x()), std::abs(p.y()));
        path << p * (a / m);
    }
    return path;
}

RangeSweep sweep(const Path& path) {
    RangeSweep s;
    for (const QPointF& p : path)
        s.add(reported(p));
    return s;
}

} // namespace

class TestStickFigures : public QObject {
    Q_OBJECT
private slots:
    // Full scale is 32767 both ways; raw Y grows downwards, the figures' Y upwards.
    void scaleAndSectors_data() {
        QTest::addColumn<int>("rawX");
        QTest::addColumn<int>("rawY");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("sector");
        QTest::newRow("right") << 32767 << 0 << 1.0 << 0.0 << 0;
        QTest::newRow("up: raw Y at its minimum") << 0 << -32768 << 0.0 << 1.0 << 9;
        QTest::newRow("left: -32768 is full scale too") << -32768 << 0 << -1.0 << 0.0 << 18;
        QTest::newRow("down") << 0 << 32767 << 0.0 << -1.0 << 27;
        QTest::newRow("just below the right") << 32767 << 1 << 1.0 << -1 / kFullScale << 35;
        QTest::newRow("upper right diagonal") << 20000 << -20000 << 20000 / kFullScale << 20000 / kFullScale << 4;
        QTest::newRow("just past 10°: sector 1") << 32270 << -5700 << 32270 / kFullScale << 5700 / kFullScale << 1;
    }
    void scaleAndSectors() {
        QFETCH(int, rawX);
        QFETCH(int, rawY);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, sector);
        const Position p = fromRaw(rawX, rawY);
        QCOMPARE(p.x, x);
        QCOMPARE(p.y, y);
        QCOMPARE(sectorOf(p), sector);
    }

    // Distances over the window are weighted by how long each position was held; a report at or
    // after the window's end is not part of it.
    void centreWindow_data() {
        QTest::addColumn<QPointF>("held");
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("ok");
        using R = Reports;
        QTest::newRow("still at the centre") << QPointF(0, 0) << R{} << 0.0 << 0.0 << true;
        QTest::newRow("resting 4 % off: no report at all") << QPointF(0.04, 0) << R{} << 4.0 << 4.0 << true;
        QTest::newRow("resting 5.1 % off drifts") << QPointF(0, -0.051) << R{} << 5.1 << 5.1 << false;
        QTest::newRow("one second at 3 %, by time not by reports")
            << QPointF(0, 0) << R{{1000, {0.03, 0}}, {2000, {0, 0}}, {2000, {0, 0}}} << 1.0 << 3.0 << true;
        QTest::newRow("a jitter of many reports")
            << QPointF(0.01, 0) << R{{1, {0.02, 0}}, {2, {0.01, 0}}, {3, {0.02, 0}}, {4, {0.01, 0}}}
            << (0.02 * 2 + 0.01 * 2998) / 3000 * 100 << 2.0 << true;
        QTest::newRow("diagonal 3 % and 4 %: 5 % off") << QPointF(0.03, 0.04) << R{} << 5.0 << 5.0 << true;
        QTest::newRow("a spike beyond the limit")
            << QPointF(0, 0) << R{{1500, {0.08, 0}}, {1510, {0, 0}}} << 8.0 * 10 / 3000 << 8.0 << false;
        QTest::newRow("the report at the end is not counted")
            << QPointF(0.01, 0) << R{{2999, {0.02, 0}}, {3000, {0.5, 0}}} << (0.01 * 2999 + 0.02) / 3000 * 100 << 2.0
            << true;
    }
    void centreWindow() {
        QFETCH(QPointF, held);
        QFETCH(Reports, reports);
        QFETCH(double, mean);
        QFETCH(double, max);
        QFETCH(bool, ok);
        constexpr std::int64_t t0 = 50'000;
        CentreWindow w;
        w.begin(t0, {held.x(), held.y()});
        QVERIFY(w.running());
        for (const auto& [ms, p] : reports)
            w.add(t0 + ms, {p.x(), p.y()});
        if (reports.isEmpty() || reports.last().first < kCentreWindowMs)
            QVERIFY(!w.closeIfDue(t0 + kCentreWindowMs - 1));
        QVERIFY(w.closeIfDue(t0 + kCentreWindowMs));
        QVERIFY(w.done());
        QVERIFY(!w.running());
        QVERIFY2(std::abs(w.meanPercent() - mean) < 1e-9, qPrintable(QString::number(w.meanPercent(), 'g', 12)));
        QVERIFY2(std::abs(w.maxPercent() - max) < 1e-9, qPrintable(QString::number(w.maxPercent(), 'g', 12)));
        QCOMPARE(w.withinLimit(), ok);
        // Closed is closed: later reports change nothing.
        w.add(t0 + 5000, {0.9, 0.9});
        QVERIFY(std::abs(w.maxPercent() - max) < 1e-9);
    }

    // A window whose end passes while nothing is reported closes with the held position.
    void centreWindowClosesOnTime() {
        CentreWindow w;
        w.begin(0, {0.02, 0});
        QVERIFY(!w.closeIfDue(2999));
        QVERIFY(w.running());
        QVERIFY(w.closeIfDue(10'000));
        QCOMPARE(w.endMs(), kCentreWindowMs);
        QVERIFY(std::abs(w.meanPercent() - 2.0) < 1e-9);
    }

    void rangeSweep_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<int>("sectors");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("error"); // %, negative: none
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QList<double>>("extremes"); // min X, max X, min Y, max Y in %
        // The 48-bin convention's error (%, negative: none), the sectors at full scale and the
        // smallest sector radius.
        QTest::addColumn<double>("error48");
        QTest::addColumn<int>("fullScale");
        QTest::addColumn<double>("lowest");
        // The complete ones turn a little over 3 times, as a hand does.

        // Measured against full scale, the 48-bin error of a circle at 95 % is 5 %.
        QTest::newRow("perfect circle") << circle(0.95, 3.02) << 36 << true << 0.0 << 0.01
                                        << QList<double>{-95, 95, -95, 95} << 5.0 << 0 << 0.95;
        // Square gate of half-side a. In a 10° sector the largest radius lies at the sector's edge
        // nearest the corner: a / cos 10°, a / cos 20°, a / cos 30°, a / cos 40°, then a·√2 in the
        // 40°..50° sector holding the corner, and the same back down; every quadrant alike. In
        // units of a: 1.015427, 1.064178, 1.154701, 1.305407, 1.414214, 1.305407, 1.154701,
        // 1.064178, 1.015427; mean 10.493640 / 9 = 1.165960. Ratios - 1: -0.129106, -0.087295,
        // -0.009657, 0.119599, 0.212918 (and the first four again); squares 0.016668, 0.007620,
        // 0.000093, 0.014304, 0.045334; mean (2 · 0.038685 + 0.045334) / 9 = 0.013634;
        // root 0.11676, so 11.68 %. Sampled every 0.1°, a sector's largest radius lies up to 0.1°
        // short of its edge: a little less, hence the tolerance.
        // By the 48-bin convention: in 7.5° bins the largest radii of an eighth of the turn are
        // a / cos of 7.5°, 15°, 22.5°, 30°, 37.5° and 44.9° (the last sample before the corner):
        // 0.9077, 0.9317, 0.9742, 1.0392, 1.1344, 1.2706; their (r - 1)² average 0.017779, whose
        // root is 13.33 %. At full scale (beyond 99.8 %) are the sectors from 20° to 70° of each
        // quadrant, 20 in all; the lowest is the one below 10°, 0.9 / cos 9.9° = 0.9136.
        QTest::newRow("square gate") << squareGate(0.9, 3.02) << 36 << true << 11.68 << 0.05
                                     << QList<double>{-90, 90, -90, 90} << 13.33 << 20 << 0.9136;
        // A round gate of radius r whose centre sits d off to the right, seen from the true
        // centre: radius ≈ r + d·cos θ, so sector radius / mean - 1 ≈ (d / r)·cos θ, whose root
        // mean square over the turn is (d / r) / √2 = 0.0625 / 1.4142 = 4.42 %.
        // Its 48-bin error: (0.8 + 0.05 cos θ) - 1 has a root mean square of √(0.2² + 0.05² / 2),
        // 20.3 %; each bin keeps its largest radius, at its edge nearer 0°, which brings it to 20.2 %.
        QTest::newRow("offset centre") << circle(0.8, 3.02, 0.05, 0) << 36 << true << 4.42 << 0.05
                                       << QList<double>{-75, 85, -80, 80} << 20.2 << 0 << 0.75;
        // Turned 4 times, but the stick catches from 100° to 130°, where it gets no further than
        // 0.3: three sectors stay unreached, and the turns through the catch do not count.
        Path catching = circle(0.9, 4);
        for (QPointF& p : catching) {
            const double a = std::fmod(std::atan2(p.y(), p.x()) * 180 / std::numbers::pi + 360, 360);
            if (a > 99.75 && a < 130.25)
                p *= 0.3 / 0.9;
        }
        QTest::newRow("missing sectors") << catching << 33 << false << -1.0 << 0.0 << QList<double>{-90, 90, -90, 90}
                                         << -1.0 << 0 << 0.9;
        QTest::newRow("two turns: every sector, not yet complete")
            << circle(0.9, 2.05) << 36 << false << 0.0 << 0.01 << QList<double>{-90, 90, -90, 90} << 10.0 << 0 << 0.9;
        // Jitter within 1 % around the centre: nothing reaches the edge.
        Path still;
        for (int i = 0; i < 3000; ++i)
            still << QPointF(0.01 * std::sin(i * 0.7), 0.01 * std::cos(i * 1.3));
        QTest::newRow("never leaves the centre") << still << 0 << false << -1.0 << 0.0 << QList<double>{-1, 1, -1, 1}
                                                 << -1.0 << 0 << -1.0;
        // An outer dead zone: the stick is at full scale beyond 85 % of its travel, round.
        Path clamped;
        for (const QPointF& p : circle(0.95, 3.02))
            clamped << p / 0.95;
        QTest::newRow("held at full scale all round") << clamped << 36 << true << 0.0 << 0.01
                                                      << QList<double>{-100, 100, -100, 100} << 0.0 << 36 << 1.0;
    }
    void rangeSweep() {
        QFETCH(Path, path);
        QFETCH(int, sectors);
        QFETCH(bool, complete);
        QFETCH(double, error);
        QFETCH(double, tolerance);
        QFETCH(QList<double>, extremes);
        const RangeSweep s = sweep(path);
        QCOMPARE(s.sectorsReached(), sectors);
        QCOMPARE(s.complete(), complete);
        QCOMPARE(s.allSectorsReached(), sectors == kSectors);
        const double measured = s.circularityErrorPercent();
        if (error < 0)
            QCOMPARE(measured, -1.0);
        else
            QVERIFY2(std::abs(measured - error) <= tolerance, qPrintable(QString::number(measured, 'f', 4)));
        int withRadius = 0;
        for (int i = 0; i < kSectors; ++i)
            withRadius += s.sectorRadius(i) >= kEdgeRadius ? 1 : 0;
        QCOMPARE(withRadius, sectors);
        const QList<double> got{s.minXPercent(), s.maxXPercent(), s.minYPercent(), s.maxYPercent()};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(got[i] - extremes[i]) < 0.2, qPrintable(QString("extreme %1: %2").arg(i).arg(got[i])));
        QFETCH(double, error48);
        QFETCH(int, fullScale);
        QFETCH(double, lowest);
        const double measured48 = s.circularity48Percent();
        if (error48 < 0)
            QCOMPARE(measured48, -1.0);
        else
            QVERIFY2(std::abs(measured48 - error48) <= 0.1, qPrintable(QString::number(measured48, 'f', 4)));
        QCOMPARE(s.sectorsAtFullScale(), fullScale);
        QVERIFY2(std::abs(s.lowestSectorRadius() - lowest) < 0.001, qPrintable(QString::number(s.lowestSectorRadius())));
        // A stored sweep gives the 48-bin figure it was stored with.
        const RangeSweep again = RangeSweep::stored(s.sectorRadii(), s.turns(), 0, 0, 0, 0, measured48);
        QCOMPARE(again.circularity48Percent(), measured48);
        QCOMPARE(again.sectorsAtFullScale(), fullScale);
    }

    // Turns count only where the stick goes round. A stick moved across, through the centre or
    // past it in one report, turns neither way, however often; a real turn counts either way
    // round, also with a pause in its middle; the sweep ends after three real turns, not before.
    void turnCounting_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<double>("turns");
        QTest::addColumn<bool>("complete");
        const auto at = [](double degrees, double r = 0.95) {
            const double rad = degrees * std::numbers::pi / 180.0;
            return QPointF(r * std::cos(rad), r * std::sin(rad));
        };
        const auto alternate = [](QPointF a, QPointF b, int times) {
            Path path;
            for (int i = 0; i < times; ++i)
                path << a << b;
            return path;
        };
        const auto clockwise = [](Path path) {
            for (QPointF& p : path)
                p.setY(-p.y());
            return path;
        };

        QTest::newRow("left and right only, one report each way")
            << alternate(at(0), at(180), 500) << 0.0 << false;
        Path across;
        for (int i = 0; i < 40; ++i)
            for (int k = 0; k <= 20; ++k)
                across << QPointF((i % 2 ? 1 : -1) * (-0.95 + 0.095 * k), 0.0);
        QTest::newRow("left and right only, through the centre") << across << 0.0 << false;
        QTest::newRow("up and down only") << alternate(at(90), at(270), 500) << 0.0 << false;
        QTest::newRow("a flick across the centre, off the axis")
            << alternate(QPointF(0.9, 0.05), QPointF(-0.88, -0.12), 300) << 0.0 << false;
        Path halves;
        for (int i = 0; i < 200; ++i)
            halves << at(45 + 180.0 * i); // +180°, then -180° as the shorter way reads it
        QTest::newRow("exact 180° steps") << halves << 0.0 << false;
        Path wide;
        for (int i = 0; i < 300; ++i)
            wide << at(150.0 * i); // ambiguous: each step passes well inside the edge
        QTest::newRow("150° jumps at full scale") << wide << 0.0 << false;

        // A hand turns a little over three times.
        QTest::newRow("3 turns anticlockwise") << circle(0.9, 3.01) << 3.01 << true;
        QTest::newRow("3 turns clockwise") << clockwise(circle(0.9, 3.01)) << 3.01 << true;
        Path coarse;
        for (int i = 0; i <= 121; ++i)
            coarse << at(-9.0 * i, 0.9); // a fast hand: 9° a report, clockwise
        QTest::newRow("3 turns in 9° reports") << coarse << 3.0 << true;
        QTest::newRow("2.9 turns") << circle(0.9, 2.9) << 2.9 << false;

        Path stall = circle(0.9, 0.5);
        for (int i = 0; i < 500; ++i)
            stall << stall.last();
        for (const QPointF& p : circle(0.9, 0.5))
            stall << QPointF(-p.x(), -p.y());
        QTest::newRow("a turn with a stall in the middle") << stall << 1.0 << false;
        Path rest = circle(0.9, 0.5);
        for (int k = 10; k >= 0; --k)
            rest << QPointF(-0.09 * k, 0.0); // back to the centre from the left edge, and out again
        for (int k = 0; k <= 10; ++k)
            rest << QPointF(-0.09 * k, 0.0);
        for (const QPointF& p : circle(0.9, 0.5))
            rest << QPointF(-p.x(), -p.y());
        QTest::newRow("a turn with a rest at the centre in the middle") << rest << 1.0 << false;
        Path back = circle(0.9, 3.01);
        for (const QPointF& p : clockwise(circle(0.9, 1.0)))
            back << p;
        QTest::newRow("3 turns one way, then back: complete, so the way back is not taken")
            << back << 3.01 << true;
    }
    void turnCounting() {
        QFETCH(Path, path);
        QFETCH(double, turns);
        QFETCH(bool, complete);
        RangeSweep s;
        bool ended = false;
        for (const QPointF& p : path) {
            QVERIFY2(!ended || s.complete(), "a complete sweep stays complete");
            s.add(reported(p));
            ended = s.complete();
        }
        QVERIFY2(std::abs(s.turns() - turns) < 0.01, qPrintable(QString::number(s.turns(), 'f', 3)));
        QCOMPARE(s.complete(), complete);
    }

    // Turns count either way round, only out at the edge, and a complete sweep takes nothing more.
    void turnsAndCompletion() {
        RangeSweep clockwise;
        for (const QPointF& p : circle(0.9, 3.01))
            clockwise.add(reported({p.x(), -p.y()}));
        QVERIFY(clockwise.complete());
        QVERIFY(clockwise.turns() >= 3.0);
        const double error = clockwise.circularityErrorPercent();
        clockwise.add(reported({1.0, 1.0}));
        QCOMPARE(clockwise.circularityErrorPercent(), error);
        QVERIFY(clockwise.maxXPercent() < 95);

        // Back and forth over half the edge: every sector of that half, no turn.
        RangeSweep wiper;
        for (int i = 0; i < 6; ++i)
            for (double a = 0; a <= 180; a += 1) {
                const double d = (i % 2 ? 180 - a : a) * std::numbers::pi / 180;
                wiper.add(reported({0.9 * std::cos(d), 0.9 * std::sin(d)}));
            }
        QCOMPARE(wiper.sectorsReached(), 19); // 0°..180°: sectors 0 to 18
        QVERIFY(wiper.turns() < 0.51);
        QVERIFY(!wiper.complete());
    }
};

QTEST_APPLESS_MAIN(TestStickFigures)
#include "tst_stick_figures.moc"
