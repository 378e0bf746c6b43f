// The latency page's pure figures: the press schedule, the figures of a set of latencies, and the
// report grid with each press's phase in it.
#include "routes/gamepad_test/latency/models/latency_figures.h"
#include "routes/gamepad_test/latency/models/press_schedule.h"
#include "routes/gamepad_test/latency/models/report_grid.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

class Random {
public:
    explicit Random(quint64 seed) : m_state(seed * 0x9e3779b97f4a7c15ULL + 7) {}
    double uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    quint64 m_state;
};

// A pad polled every `periodNs`: presses at random moments (the schedule's gaps and holds), each
// reaching the host `fixedNs` after the first poll at or after it; a share `stalled` of the events
// is stamped late by up to `stallNs` (a loaded computer's stalls). Returns the presses and the
// arrivals (press, release, press, …) with the truth's phase of each press.
struct PolledRun {
    QList<qint64> arrivals;
    QList<double> pressNs;
    QList<double> truePhase;
    QList<qsizetype> pressArrival;
};

PolledRun polledRun(double periodNs, double gridStartNs, double fixedNs, double noiseNs, int presses, quint64 seed,
                    double stalled = 0.0, double stallNs = 0.0) {
    PolledRun run;
    Random random(seed);
    const std::vector<ScheduledPress> schedule =
        makePressSchedule({presses, 20'000, 40'000, 50'000, 40'000, 1000, seed});
    double t = 1e12;
    for (const ScheduledPress& p : schedule) {
        t += p.gapUs * 1000.0;
        for (int edge = 0; edge < 2; ++edge) {
            const double k = std::ceil((t - gridStartNs) / periodNs);
            const double poll = gridStartNs + k * periodNs;
            if (edge == 0) {
                run.pressNs << t;
                run.pressArrival << run.arrivals.size();
                // Phase against the arrival grid: the polls shifted by the fixed delay.
                const double turns = (t - (gridStartNs + fixedNs)) / periodNs;
                run.truePhase << turns - std::floor(turns);
            }
            const double late = random.uniform() < stalled ? random.uniform() * stallNs : 0.0;
            run.arrivals << qint64(poll + fixedNs + noiseNs * (random.uniform() - 0.5) + late);
            t += edge == 0 ? p.holdUs * 1000.0 : 0.0;
        }
    }
    return run;
}

double circularDistance(double a, double b) {
    const double d = std::abs(a - b);
    return std::min(d, 1.0 - d);
}

} // namespace

class TestLatencyModels : public QObject {
    Q_OBJECT

private slots:
    void scheduleSpreadsEveryPhase_data();
    void scheduleSpreadsEveryPhase();
    void scheduleIsShuffledAndRepeatable();
    void figures_data();
    void figures();
    void findsTheReportGrid_data();
    void findsTheReportGrid();
    void noGridWithoutABeat();
};

void TestLatencyModels::scheduleSpreadsEveryPhase_data() {
    QTest::addColumn<double>("periodUs");
    for (double period : {125.0, 250.0, 1000.0, 1250.0, 4000.0, 8000.0})
        QTest::addRow("%g us", period) << period;
}

void TestLatencyModels::scheduleSpreadsEveryPhase() {
    // Whatever the pad's report interval, the gaps and the holds fall evenly into its ten tenths.
    QFETCH(double, periodUs);
    const PressScheduleOptions options{1000, 20'000, 40'000, 50'000, 40'000, 1000, 42};
    const std::vector<ScheduledPress> schedule = makePressSchedule(options);
    QCOMPARE(int(schedule.size()), 1000);
    int gapBins[10] = {}, holdBins[10] = {};
    for (const ScheduledPress& p : schedule) {
        QVERIFY(p.gapUs >= 20'000 && p.gapUs < 20'000 + 40'000 + 1000);
        QVERIFY(p.holdUs >= 50'000 && p.holdUs < 50'000 + 40'000 + 1000);
        ++gapBins[int(std::fmod(p.gapUs, periodUs) / periodUs * 10)];
        ++holdBins[int(std::fmod(p.holdUs, periodUs) / periodUs * 10)];
    }
    for (int b = 0; b < 10; ++b) {
        QVERIFY2(gapBins[b] >= 60 && gapBins[b] <= 140,
                 qPrintable(QStringLiteral("gap tenth %1: %2").arg(b).arg(gapBins[b])));
        QVERIFY2(holdBins[b] >= 60 && holdBins[b] <= 140,
                 qPrintable(QStringLiteral("hold tenth %1: %2").arg(b).arg(holdBins[b])));
    }
}

void TestLatencyModels::scheduleIsShuffledAndRepeatable() {
    const PressScheduleOptions options{400, 20'000, 40'000, 50'000, 40'000, 1000, 7};
    const auto a = makePressSchedule(options);
    const auto b = makePressSchedule(options);
    QVERIFY(std::equal(a.begin(), a.end(), b.begin(),
                       [](auto x, auto y) { return x.gapUs == y.gapUs && x.holdUs == y.holdUs; }));
    PressScheduleOptions other = options;
    other.seed = 8;
    const auto c = makePressSchedule(other);
    QVERIFY(!std::equal(a.begin(), a.end(), c.begin(), [](auto x, auto y) { return x.gapUs == y.gapUs; }));
    // Without the jitter, one gap in each of the 400 strata of the span, in no order: neither
    // rising nor a cadence.
    PressScheduleOptions even = options;
    even.jitterUs = 0;
    const auto e = makePressSchedule(even);
    std::set<int> strata;
    int rises = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        strata.insert(int((e[i].gapUs - 20'000) / 100));
        rises += i > 0 && e[i].gapUs > e[i - 1].gapUs ? 1 : 0;
    }
    QCOMPARE(int(strata.size()), 400);
    QVERIFY2(rises > 150 && rises < 250, qPrintable(QString::number(rises)));
    // The sub-millisecond jitter makes the microseconds differ too.
    std::set<quint32> micro;
    for (const auto& p : a)
        micro.insert(p.gapUs % 1000);
    QVERIFY(micro.size() > 300);
    QVERIFY(makePressSchedule({0, 1, 1, 1, 1, 1, 1}).empty());
}

void TestLatencyModels::figures_data() {
    QTest::addColumn<QList<double>>("ms");
    QTest::addColumn<LatencyFigures>("expected");
    QTest::newRow("empty") << QList<double>{} << LatencyFigures{};
    QTest::newRow("one") << QList<double>{4.0} << LatencyFigures{1, 4, 4, 4, 0, 4, 4, 4, 0, 4, 1.0};
    // 1..10 ms: P90 at rank 8.1 → 9.1, P95 9.55, P99 9.91, IQR 7.75 - 3.25.
    QTest::newRow("one to ten") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
                                << LatencyFigures{10, 1, 5.5, 5.5, std::sqrt(8.25), 9.1, 9.55, 9.91, 4.5, 10, 1.0};
    // A frame at 60 Hz is 16.666… ms: 16.6666 is on time, 16.67 is not.
    QTest::newRow("around a frame") << QList<double>{16.66, 16.6666, 16.67, 30.0}
                                    << LatencyFigures{4,       16.66,   16.6683, 19.99915, 0,  26.001,
                                                      28.0005, 29.6001, 3.33755, 30,       0.5};
}

void TestLatencyModels::figures() {
    QFETCH(QList<double>, ms);
    QFETCH(LatencyFigures, expected);
    const LatencyFigures f = computeLatencyFigures(ms);
    QCOMPARE(f.count, expected.count);
    const auto close = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    QVERIFY(close(f.minMs, expected.minMs));
    QVERIFY(close(f.medianMs, expected.medianMs));
    QVERIFY(close(f.meanMs, expected.meanMs));
    if (expected.sdMs > 0 || f.count < 2)
        QVERIFY(close(f.sdMs, expected.sdMs));
    QVERIFY2(close(f.p90Ms, expected.p90Ms), qPrintable(QString::number(f.p90Ms)));
    QVERIFY(close(f.p95Ms, expected.p95Ms));
    QVERIFY(close(f.p99Ms, expected.p99Ms));
    QVERIFY2(close(f.iqrMs, expected.iqrMs), qPrintable(QString::number(f.iqrMs)));
    QVERIFY(close(f.maxMs, expected.maxMs));
    QVERIFY(close(f.onTimeShare, expected.onTimeShare));
}

void TestLatencyModels::findsTheReportGrid_data() {
    QTest::addColumn<double>("periodUs");
    QTest::addColumn<double>("noiseUs");
    QTest::addColumn<int>("presses");
    QTest::addColumn<double>("stalled");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("8 kHz") << 125.0 << 5.0 << 300 << 0.0 << quint64(11);
    QTest::newRow("1 kHz") << 1000.0 << 30.0 << 300 << 0.0 << quint64(11);
    QTest::newRow("800 Hz") << 1250.0 << 30.0 << 300 << 0.0 << quint64(11);
    QTest::newRow("125 Hz") << 8000.0 << 100.0 << 300 << 0.0 << quint64(11);
    QTest::newRow("250 Hz, 10 % of noise") << 4000.0 << 400.0 << 300 << 0.0 << quint64(11);
    // A tenth of the events stamped up to 10 ms late: no period fits them, so the interval's fit
    // and its divisors' drop alike, and a divisor (2 or 4 kHz for a 1 kHz pad) may fit a little
    // better than the interval by chance: these runs of 100 presses were read as 2 kHz.
    QTest::newRow("1 kHz, stalled, seed 56") << 1000.0 << 30.0 << 100 << 0.1 << quint64(56);
    QTest::newRow("1 kHz, stalled, seed 76") << 1000.0 << 30.0 << 100 << 0.1 << quint64(76);
    QTest::newRow("125 Hz, stalled") << 8000.0 << 100.0 << 100 << 0.1 << quint64(2);
}

void TestLatencyModels::findsTheReportGrid() {
    QFETCH(double, periodUs);
    QFETCH(double, noiseUs);
    QFETCH(int, presses);
    QFETCH(double, stalled);
    QFETCH(quint64, seed);
    const PolledRun run = polledRun(periodUs * 1000, 3.7e5, 1.9e6, noiseUs * 1000, presses, seed, stalled, 10e6);
    const ReportGrid grid = findReportGrid(run.arrivals);
    QVERIFY(grid.found);
    QVERIFY2(std::abs(grid.periodNs / (periodUs * 1000) - 1) < 1e-3, qPrintable(QString::number(grid.periodNs)));
    QVERIFY(grid.strength > (stalled > 0 ? 0.5 : 0.7));
    // Each press's phase, from its neighbours' events, is the truth's within the noise; where some
    // neighbours came late, they move the grid a little, and nine presses in ten keep it.
    QList<double> errors;
    for (qsizetype i = 0; i < run.pressNs.size(); ++i) {
        const double phase = pressPhase(grid, run.arrivals, run.pressArrival[i], run.pressNs[i]);
        QVERIFY(phase >= 0 && phase < 1);
        errors << circularDistance(phase, run.truePhase[i]);
    }
    std::sort(errors.begin(), errors.end());
    const double worst = stalled > 0 ? errors[errors.size() * 9 / 10] : errors.back();
    QVERIFY2(worst < noiseUs / periodUs + (stalled > 0 ? 0.05 : 0.02), qPrintable(QString::number(worst)));
}

void TestLatencyModels::noGridWithoutABeat() {
    // Events at any moment (a link that delivers as it pleases): no interval fits.
    Random random(3);
    QList<qint64> arrivals;
    qint64 t = 1'000'000'000;
    for (int i = 0; i < 400; ++i) {
        t += qint64(20'000'000 + random.uniform() * 60'000'000);
        arrivals << t;
    }
    const ReportGrid grid = findReportGrid(arrivals);
    QVERIFY(!grid.found);
    QCOMPARE(pressPhase(grid, arrivals, 3, double(arrivals[3])), -1.0);
    QVERIFY(!findReportGrid({1, 2, 3}).found);
}

QTEST_GUILESS_MAIN(TestLatencyModels)
#include "tst_latency_models.moc"
