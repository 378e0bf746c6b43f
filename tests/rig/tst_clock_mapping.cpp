// The clock mapping on tables of synthetic pings: a rig clock with a known offset and drift, and
// lines with known delays (fixed, lopsided, jittery as a USB bridge, with stalls). Whatever the
// line does, the mapped time stays within the stated bound of the truth; the bound is never less
// than half the shortest round trip, and no more than that when the kept pings agree.
#include "common/rig/clock_mapping.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace rig;

namespace {

// The rig's clock: rig µs = (host ns - zeroNs) / (1000 * rate), rate = 1 + drift.
struct Truth {
    qint64 zeroNs = 0;
    double rate = 1.0;
    [[nodiscard]] double rigUs(double hostNs) const { return (hostNs - double(zeroNs)) / (1000.0 * rate); }
    [[nodiscard]] double hostNs(double rigUs) const { return double(zeroNs) + rigUs * 1000.0 * rate; }
};

struct Line {
    double outUs = 100, outJitterUs = 0; // host to rig: fixed part and uniform extra
    double inUs = 100, inJitterUs = 0;   // rig to host
    double rigUs = 400;                  // from the ping's first byte in to the pong's line end out
    int stallEvery = 0;                  // every n-th ping waits 30 ms more on its way back
};

class Random {
public:
    explicit Random(quint64 seed) : m_state(seed * 0x9e3779b97f4a7c15ULL + 1) {}
    double uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    quint64 m_state;
};

// `count` pings `everyMs` apart, starting at host time `startNs`. Stamps are causal as the rig's
// are: T2 rounded up (stamped after the byte came in), T3 rounded down (before it left).
std::vector<PingStamps> makePings(const Truth& truth, const Line& line, int count, double everyMs, qint64 startNs,
                                  quint64 seed) {
    Random random(seed);
    std::vector<PingStamps> pings;
    for (int i = 0; i < count; ++i) {
        PingStamps p;
        p.hostSentNs = startNs + qint64(i * everyMs * 1e6);
        const double arrives = double(p.hostSentNs) + (line.outUs + line.outJitterUs * random.uniform()) * 1000.0;
        p.rigInUs = qint64(std::ceil(truth.rigUs(arrives)));
        p.rigOutUs = p.rigInUs + qint64(line.rigUs);
        double back = line.inUs + line.inJitterUs * random.uniform();
        if (line.stallEvery > 0 && i % line.stallEvery == line.stallEvery - 1)
            back += 30000;
        p.hostBackNs = qint64(std::ceil(truth.hostNs(double(p.rigOutUs)) + back * 1000.0));
        pings.push_back(p);
    }
    return pings;
}

// How far, at worst, the mapped host time lies beyond its bound, at 400 points from the first
// ping to the last (<= 0: within it everywhere), in ns.
double beyondBound(const ClockMapping& m, const Truth& truth, const std::vector<PingStamps>& pings) {
    double worst = -1e18;
    const qint64 from = (pings.front().rigInUs + pings.front().rigOutUs) / 2;
    const qint64 to = (pings.back().rigInUs + pings.back().rigOutUs) / 2;
    for (int k = 0; k <= 400; ++k) {
        const qint64 rigUs = from + (to - from) * k / 400;
        const qint64 hostNs = qint64(std::llround(truth.hostNs(double(rigUs))));
        const double bound = m.boundNsAt(rigUs);
        worst = std::max(worst, std::abs(m.hostNsAfter(hostNs, rigUs)) - bound);
        // The bound of a moment never exceeds the run's.
        QTest::qVerify(bound <= m.boundNs + 1e-6, "bound <= m.boundNs", "", __FILE__, __LINE__);
    }
    return worst;
}

} // namespace

class TestClockMapping : public QObject {
    Q_OBJECT

private slots:
    void mapsWithinTheBound_data();
    void mapsWithinTheBound();
    void takesTheTightestPingOfEachStretch();
    void refusesImpossibleStamps();
    void nothingToFit();
    void unwrapsTheRigClock();
};

void TestClockMapping::mapsWithinTheBound_data() {
    QTest::addColumn<Line>("line");
    QTest::addColumn<double>("driftPpm");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("everyMs");
    // The bound's expected value (µs), from the line: half the shortest round trip, and how much
    // more the fit may need (jitter leaves the kept pings apart); -1 leaves it unchecked.
    QTest::addColumn<double>("boundUs");
    QTest::addColumn<double>("boundSlackUs");
    QTest::addColumn<double>("driftSlackPpm");

    QTest::newRow("even line, no drift") << Line{} << 0.0 << 50 << 50.0 << 100.0 << 1.5 << 0.5;
    QTest::newRow("even line, rig 120 ppm slow") << Line{} << 120.0 << 600 << 100.0 << 100.0 << 1.5 << 0.5;
    QTest::newRow("resonator, rig 4000 ppm fast") << Line{} << -4000.0 << 600 << 100.0 << 100.0 << 1.5 << 0.5;
    // Out fast, back slow: the offset is off by half the difference, and the bound says so.
    QTest::newRow("lopsided line") << Line{40, 0, 900, 0} << 30.0 << 200 << 100.0 << 470.0 << 1.5 << 0.5;
    // A USB bridge: each way 125 µs to 1.1 ms, as a 1 ms frame and its polling make it.
    QTest::newRow("USB bridge") << Line{125, 1000, 125, 1000} << 50.0 << 2400 << 50.0 << 125.0 << 300.0 << 5.0;
    QTest::newRow("USB bridge, stalls") << Line{125, 1000, 125, 1000, 400, 7} << 50.0 << 2400 << 50.0 << 125.0 << 300.0
                                        << 5.0;
    // Few pings over a short run: no drift is fitted, and the bound still holds.
    QTest::newRow("three pings") << Line{200, 50, 200, 50} << 20.0 << 3 << 100.0 << -1.0 << 0.0 << 1e9;
}

void TestClockMapping::mapsWithinTheBound() {
    QFETCH(Line, line);
    QFETCH(double, driftPpm);
    QFETCH(int, count);
    QFETCH(double, everyMs);
    QFETCH(double, boundUs);
    QFETCH(double, boundSlackUs);
    QFETCH(double, driftSlackPpm);

    // The host has been up for 200 days: its counter's ns no longer fit a double exactly.
    const qint64 uptime = qint64(200) * 86400 * 1000000000;
    for (quint64 seed = 1; seed <= 5; ++seed) {
        const Truth truth{uptime - qint64(3'000'000'000'000LL * seed), 1.0 + driftPpm * 1e-6};
        const std::vector<PingStamps> pings = makePings(truth, line, count, everyMs, uptime, seed);
        const ClockMapping m = fitClockMapping(pings);
        QVERIFY(m.valid);
        QCOMPARE(m.pings, count);
        QCOMPARE(m.refused, 0);
        QVERIFY(m.boundNs >= double(m.shortestRoundTripNs) / 2.0);
        // Within the bound everywhere on the pings' span (1 ns for the counter's rounding).
        const double beyond = beyondBound(m, truth, pings);
        QVERIFY2(beyond <= 1.0, qPrintable(QStringLiteral("seed %1: %2 ns beyond the bound").arg(seed).arg(beyond)));
        if (boundUs >= 0) {
            QVERIFY2(m.boundNs >= boundUs * 1000.0 - 2000.0 && m.boundNs <= (boundUs + boundSlackUs) * 1000.0 + 2000.0,
                     qPrintable(QStringLiteral("seed %1: bound %2 µs").arg(seed).arg(m.boundNs / 1000.0)));
        }
        if (driftSlackPpm < 1e8)
            QVERIFY2(std::abs(m.driftPpm() - driftPpm) <= driftSlackPpm,
                     qPrintable(QStringLiteral("seed %1: drift %2 ppm").arg(seed).arg(m.driftPpm())));
    }
}

void TestClockMapping::takesTheTightestPingOfEachStretch() {
    // Ten seconds of pings, 20 a second; in each second one ping has a round trip of 60 µs, the
    // others of 2 ms. The fit keeps exactly those ten, and the bound is theirs.
    const Truth truth{-7'000'000'000LL, 1.0 + 80e-6};
    std::vector<PingStamps> pings;
    for (int s = 0; s < 10; ++s) {
        for (int k = 0; k < 20; ++k) {
            const Line line = k == (s * 7) % 20 ? Line{30, 0, 30, 0} : Line{1000, 0, 1000, 0};
            const auto one = makePings(truth, line, 1, 0, qint64(s) * 1'000'000'000 + k * 50'000'000, 1);
            pings.push_back(one.front());
        }
    }
    const ClockMapping m = fitClockMapping(pings);
    QVERIFY(m.valid);
    QCOMPARE(m.kept, 10);
    QVERIFY(std::abs(double(m.shortestRoundTripNs) - 60000.0) <= 2000.0);
    QVERIFY2(m.boundNs <= 40000.0, qPrintable(QString::number(m.boundNs)));
    QVERIFY(beyondBound(m, truth, pings) <= 1.0);
    QVERIFY(std::abs(m.driftPpm() - 80.0) <= 1.0);
}

void TestClockMapping::refusesImpossibleStamps() {
    const Truth truth{0, 1.0};
    std::vector<PingStamps> pings = makePings(truth, Line{}, 20, 100.0, 1'000'000'000, 3);
    PingStamps backBeforeSent = pings[3];
    backBeforeSent.hostBackNs = backBeforeSent.hostSentNs - 1;
    PingStamps outBeforeIn = pings[4];
    outBeforeIn.rigOutUs = outBeforeIn.rigInUs - 5;
    // The rig says it held the ping longer than the whole round trip took.
    PingStamps longerThanTheTrip = pings[5];
    longerThanTheTrip.rigOutUs = longerThanTheTrip.rigInUs + 10'000;
    pings.push_back(backBeforeSent);
    pings.push_back(outBeforeIn);
    pings.push_back(longerThanTheTrip);
    const ClockMapping m = fitClockMapping(pings);
    QVERIFY(m.valid);
    QCOMPARE(m.pings, 23);
    QCOMPARE(m.refused, 3);
    QVERIFY(beyondBound(m, truth, makePings(truth, Line{}, 20, 100.0, 1'000'000'000, 3)) <= 1.0);
}

void TestClockMapping::nothingToFit() {
    QVERIFY(!fitClockMapping({}).valid);
    PingStamps impossible;
    impossible.hostSentNs = 10;
    impossible.hostBackNs = 5;
    const std::vector<PingStamps> only{impossible};
    const ClockMapping m = fitClockMapping(only);
    QVERIFY(!m.valid);
    QCOMPARE(m.refused, 1);

    // One ping maps with no drift and half its round trip as the bound.
    const Truth truth{123'456'789, 1.0};
    const std::vector<PingStamps> one = makePings(truth, Line{300, 0, 100, 0, 50}, 1, 0, 5'000'000'000, 1);
    const ClockMapping single = fitClockMapping(one);
    QVERIFY(single.valid);
    QCOMPARE(single.kept, 1);
    QCOMPARE(single.driftPpm(), 0.0);
    const qint64 middle = (one.front().rigInUs + one.front().rigOutUs) / 2;
    QCOMPARE(single.boundNsAt(middle), double(roundTripNs(one.front())) / 2.0);
    QVERIFY(std::abs(single.hostNsAfter(qint64(truth.hostNs(double(middle))), middle)) <=
            single.boundNsAt(middle) + 1.0);
    // Away from its one ping the bound grows as fast as an unknown resonator may drift.
    QCOMPARE(single.boundNsAt(middle + 100'000), single.boundNsAt(middle) + 100'000 * 10.0);
}

void TestClockMapping::unwrapsTheRigClock() {
    RigTimeUnwrapper u;
    QCOMPARE(u.unwrap(4294967000u), qint64(4294967000));
    QCOMPARE(u.unwrap(4294967295u), qint64(4294967295));
    QCOMPARE(u.unwrap(10u), qint64(4294967306));
    // A stamp a little older than the last still counts as older.
    QCOMPARE(u.unwrap(4294967290u), qint64(4294967290));
    QCOMPARE(u.unwrap(2000000000u), qint64(4294967296LL + 2000000000));
    u.reset();
    QCOMPARE(u.unwrap(5u), qint64(5));
}

QTEST_GUILESS_MAIN(TestClockMapping)
#include "tst_clock_mapping.moc"
