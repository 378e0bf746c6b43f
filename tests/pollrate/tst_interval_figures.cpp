// The distribution figures of a completed report-rate run, its histogram and the axis labels of
// its charts, on hand-computed fixtures.
#include "common/function/statistics.h"
#include "routes/gamepad_test/pollrate/models/axis_ticks.h"
#include "routes/gamepad_test/pollrate/models/clock_comparison.h"
#include "routes/gamepad_test/pollrate/models/interval_figures.h"
#include "routes/gamepad_test/pollrate/models/interval_histogram.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

bool near(double actual, double expected) {
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

#define COMPARE_NEAR(actual, expected)                                                                                 \
    QVERIFY2(                                                                                                          \
        near(actual, expected),                                                                                        \
        qPrintable(QStringLiteral(#actual " = %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

QList<double> repeated(qsizetype count, double value, qsizetype at = -1, double other = 0.0) {
    QList<double> list(count, value);
    if (at >= 0)
        list[at] = other;
    return list;
}

QList<double> alternating(qsizetype count, double even, double odd) {
    QList<double> list(count);
    for (qsizetype i = 0; i < count; ++i)
        list[i] = i % 2 == 0 ? even : odd;
    return list;
}

QList<int> counts(const IntervalHistogram& h) {
    QList<int> c;
    for (const HistogramBin& bin : h.bins)
        c << bin.count;
    return c;
}

QList<bool> outlierBins(const IntervalHistogram& h) {
    QList<bool> flags;
    for (const HistogramBin& bin : h.bins)
        flags << bin.outlier;
    return flags;
}

} // namespace

class TestIntervalFigures : public QObject {
    Q_OBJECT

private slots:
    void figures_data() {
        QTest::addColumn<QList<double>>("intervals");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p99");
        QTest::addColumn<double>("sd");
        QTest::addColumn<double>("jitter");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("medianRate");
        QTest::addColumn<int>("standardRate");
        QTest::addColumn<double>("distance");

        QTest::newRow("one sample") << QList<double>{8.0} << 8.0 << 8.0 << 8.0 << 0.0 << 0.0 << 1.0 << 125.0 << 125
                                    << 0.0;
        QTest::newRow("all equal") << repeated(1000, 4.0) << 4.0 << 4.0 << 4.0 << 0.0 << 0.0 << 1.0 << 250.0 << 250
                                   << 0.0;
        // Sorted 1 2 3: p1 at position 0.02, p99 at 1.98. Mean 2, variance 2/3. Steps 2 and 1.
        QTest::newRow("odd count") << QList<double>{3, 1, 2} << 2.0 << 1.02 << 2.98 << std::sqrt(2.0 / 3.0) << 1.5
                                   << 1.0 / 3.0 << 500.0 << 500 << 0.0;
        // Sorted 1 2 3 4: the median between 2 and 3; p1 at 0.03, p99 at 2.97. Mean 2.5, variance
        // 1.25. Steps 3, 2, 1. Nothing within 0.25 of 2.5. 400 Hz lies nearer 500 than 250.
        QTest::newRow("even count") << QList<double>{4, 1, 3, 2} << 2.5 << 1.03 << 3.97 << std::sqrt(1.25) << 2.0 << 0.0
                                    << 400.0 << 500 << -0.2;
        // 999 reports of 1 ms and one stall of 100 ms in the middle: the percentiles and the
        // rate do not move; mean 1.099, variance (999 * 0.099^2 + 98.901^2) / 1000 = 9.791199;
        // the stall is two steps of 99 among 999.
        QTest::newRow("one 100 ms stall") << repeated(1000, 1.0, 499, 100.0) << 1.0 << 1.0 << 1.0 << std::sqrt(9.791199)
                                          << 198.0 / 999.0 << 0.999 << 1000.0 << 1000 << 0.0;
        // 1 ms and 2 ms taking turns: the median falls between the two modes, no interval lies
        // within 10 % of it, and 666.7 Hz is a third above 500 (it is half below 1000).
        QTest::newRow("bimodal 1 ms / 2 ms") << alternating(1000, 1.0, 2.0) << 1.5 << 1.0 << 2.0 << 0.5 << 1.0 << 0.0
                                             << 2000.0 / 3.0 << 500 << 1.0 / 3.0;
        // A true 1000 Hz as the sampler prints it (every interval times 0.975).
        QTest::newRow("1000 Hz scaled by the sampler") << repeated(1000, 0.975) << 0.975 << 0.975 << 0.975 << 0.0 << 0.0
                                                       << 1.0 << 1000.0 / 0.975 << 1000 << 1.0 / 0.975 - 1.0;
        // Sorted 0.9 1 1 1.1 1.2: 0.9 and 1.1 lie exactly 10 % off the median and count; 1.2 does not.
        QTest::newRow("10 % band, ends included") << QList<double>{1.0, 1.1, 0.9, 1.2, 1.0} << 1.0 << 0.904 << 1.196
                                                  << std::sqrt(0.0104) << 0.2 << 0.8 << 1000.0 << 1000 << 0.0;
        // Most lines never arrived: the median is 0 and there is no rate to tell.
        QTest::newRow("median 0") << QList<double>{0, 0, 1, 0, 1} << 0.0 << 0.0 << 1.0 << std::sqrt(0.24) << 0.75 << 0.6
                                  << 0.0 << 0 << 0.0;
    }
    void figures() {
        QFETCH(QList<double>, intervals);
        const IntervalFigures f = computeIntervalFigures(intervals);
        QCOMPARE(f.count, intervals.size());
        QFETCH(double, median);
        COMPARE_NEAR(f.median, median);
        QFETCH(double, p1);
        COMPARE_NEAR(f.p1, p1);
        QFETCH(double, p99);
        COMPARE_NEAR(f.p99, p99);
        QFETCH(double, sd);
        COMPARE_NEAR(f.standardDeviation, sd);
        QFETCH(double, jitter);
        COMPARE_NEAR(f.jitter, jitter);
        QFETCH(double, stability);
        COMPARE_NEAR(f.stability, stability);
        QFETCH(double, medianRate);
        COMPARE_NEAR(f.medianRate, medianRate);
        QTEST(f.standardRate, "standardRate");
        QFETCH(double, distance);
        COMPARE_NEAR(f.rateDistance, distance);
    }

    void robustCounts_data() {
        QTest::addColumn<QList<double>>("intervals");
        QTest::addColumn<int>("outliers");
        QTest::addColumn<int>("longCount");
        QTest::addColumn<int>("bunchedCount");
        // 1 kHz with ten reports lost (5 ms gaps) and one 100 ms stall: the stall is so far out
        // that the SD it makes hides the gaps from the 3-sigma rule; 1.5 × the median sees all 11.
        QList<double> gaps(1000, 1.0);
        for (int i = 0; i < 10; ++i)
            gaps[50 + 90 * i] = 5.0;
        gaps[999] = 100.0;
        QTest::newRow("ten 5 ms gaps and a stall") << gaps << 1 << 11 << 0;
        // Reports held up for 6 ms, then passed on together: one long interval, three near 0 ms
        // (in so even a run, the 3-sigma rule flags all four as well).
        QList<double> held(500, 2.0);
        held[100] = 8.0;
        for (int i = 101; i < 104; ++i)
            held[i] = 0.02;
        QTest::newRow("held up, then bunched") << held << 4 << 1 << 3;
        // Exactly 1.5 and 0.5 times the median count; a hair inside does not.
        QTest::newRow("the bounds included")
            << QList<double>{4, 4, 4, 4, 4, 6, 2, 5.999, 2.001} << 0 << 1 << 1;
        QTest::newRow("even") << QList<double>(300, 0.125) << 0 << 0 << 0;
        QTest::newRow("median 0") << QList<double>{0, 0, 1, 0, 1} << 0 << 0 << 0;
    }
    // The long and bunched counts beside the 3-sigma outliers, which they do not replace.
    void robustCounts() {
        QFETCH(QList<double>, intervals);
        const IntervalFigures f = computeIntervalFigures(intervals);
        QTEST(int(findOutliers(intervals).size()), "outliers");
        QTEST(int(f.longCount), "longCount");
        QTEST(int(f.bunchedCount), "bunchedCount");
    }

    void emptyList() {
        const IntervalFigures f = computeIntervalFigures({});
        QCOMPARE(f.count, 0);
        QCOMPARE(f.medianRate, 0.0);
        QCOMPARE(f.standardRate, 0);
        QVERIFY(buildIntervalHistogram({}, {}).isEmpty());
    }

    // The figures keep the order of the intervals: jitter depends on it, the rest does not.
    void jitterFollowsTheOrder() {
        const QList<double> grouped = {1, 1, 1, 2, 2, 2};
        const QList<double> mixed = {1, 2, 1, 2, 1, 2};
        COMPARE_NEAR(computeIntervalFigures(grouped).jitter, 0.2);
        COMPARE_NEAR(computeIntervalFigures(mixed).jitter, 1.0);
        COMPARE_NEAR(computeIntervalFigures(grouped).median, computeIntervalFigures(mixed).median);
    }

    void nearestStandardRate_data() {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("standard");
        QTest::newRow("below the lowest") << 60.0 << 125;
        QTest::newRow("exact") << 125.0 << 125;
        QTest::newRow("just below the 125/250 boundary (176.8)") << 176.0 << 125;
        QTest::newRow("just above it") << 177.0 << 250;
        QTest::newRow("just below the 500/1000 boundary (707.1)") << 707.0 << 500;
        QTest::newRow("just above it") << 708.0 << 1000;
        QTest::newRow("1500: nearer 2000 by ratio") << 1500.0 << 2000;
        QTest::newRow("above the highest") << 9000.0 << 8000;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative") << -5.0 << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void nearestStandardRate() {
        QFETCH(double, hz);
        QTEST(::nearestStandardRate(hz), "standard");
    }

    // Bimodal: Freedman-Diaconis with IQR 1 and n^(-1/3) = 0.1 gives 0.2 ms, five bins over 1..2,
    // the two modes in the end bins and nothing between.
    void histogramBimodal() {
        const QList<double> intervals = alternating(1000, 1.0, 2.0);
        QCOMPARE(findOutliers(intervals), QList<int>{});
        const IntervalHistogram h = buildIntervalHistogram(intervals, {});
        COMPARE_NEAR(h.binWidth, 0.2);
        QCOMPARE(counts(h), (QList<int>{500, 0, 0, 0, 500}));
        QCOMPARE(outlierBins(h), QList<bool>(5, false));
        COMPARE_NEAR(h.bins.first().from, 1.0);
        COMPARE_NEAR(h.bins.last().to, 2.0);
        QCOMPARE(h.largestCount, 500);
    }

    // The stall is an outlier: it gets a bin of its own at the top, and the 999 equal intervals
    // (IQR and sd 0) one bin.
    void histogramStall() {
        const QList<double> intervals = repeated(1000, 1.0, 499, 100.0);
        const QList<int> outliers = findOutliers(intervals);
        QCOMPARE(outliers, QList<int>{499});
        const IntervalHistogram h = buildIntervalHistogram(intervals, outliers);
        QCOMPARE(counts(h), (QList<int>{999, 1}));
        QCOMPARE(outlierBins(h), (QList<bool>{false, true}));
        QCOMPARE(h.bins[1].from, 100.0);
        QCOMPARE(h.bins[1].to, 100.0);
        QCOMPARE(h.binWidth, 0.0);
        QCOMPARE(h.regularLow, 1.0);
        QCOMPARE(h.regularHigh, 1.0);
        QCOMPARE(h.largestCount, 999);
    }

    // Missing lines (0.0) below and two stalls above the body: one outlier bin at each end.
    // The body alternates 1.0 and 1.1 (IQR 0.1, n = 996): bins of 0.02 ms, five of them.
    void histogramOutliersAtBothEnds() {
        QList<double> intervals = alternating(1000, 1.0, 1.1);
        intervals[10] = 0.0;
        intervals[21] = 0.0;
        intervals[500] = 5.0;
        intervals[601] = 6.0;
        const QList<int> outliers = findOutliers(intervals);
        QCOMPARE(outliers, (QList<int>{10, 21, 500, 601}));
        const IntervalHistogram h = buildIntervalHistogram(intervals, outliers);
        QCOMPARE(counts(h), (QList<int>{2, 498, 0, 0, 0, 498, 2}));
        QCOMPARE(outlierBins(h), (QList<bool>{true, false, false, false, false, false, true}));
        QCOMPARE(h.bins.first().from, 0.0);
        QCOMPARE(h.bins.first().to, 0.0);
        QCOMPARE(h.bins.last().from, 5.0);
        QCOMPARE(h.bins.last().to, 6.0);
        COMPARE_NEAR(h.binWidth, 2.0 * (1.1 - 1.0) * std::pow(996.0, -1.0 / 3.0));
    }

    void histogramOneInterval() {
        const IntervalHistogram h = buildIntervalHistogram({8.0}, {});
        QCOMPARE(counts(h), QList<int>{1});
        QCOMPARE(h.bins[0].from, 8.0);
        QCOMPARE(h.bins[0].to, 8.0);
    }

    // A narrow body with wide shoulders would want over a thousand bins; it gets 60.
    void histogramBinLimit() {
        QList<double> intervals;
        for (int i = 0; i < 2400; ++i)
            intervals << 1.0 + 0.01 * i / 2399.0;
        intervals << QList<double>(300, 0.5) << QList<double>(300, 1.5);
        QCOMPARE(findOutliers(intervals), QList<int>{});
        const IntervalHistogram h = buildIntervalHistogram(intervals, {});
        QCOMPARE(h.bins.size(), IntervalHistogram::kMaxBins);
        COMPARE_NEAR(h.binWidth, 1.0 / 60.0);
        QCOMPARE(h.bins.first().count, 300);
        QCOMPARE(h.bins.last().count, 300);
        int total = 0;
        for (int c : counts(h))
            total += c;
        QCOMPARE(total, 3000);
    }

    // One enormous interval that is no 3-sigma outlier among narrow ones: the bins stay within
    // their limit and hold every interval.
    void histogramEnormousRange() {
        QList<double> intervals;
        for (int i = 0; i < 20; ++i)
            intervals << 1.0 + 0.001 * i;
        intervals << 1e174;
        const IntervalHistogram h = buildIntervalHistogram(intervals, {});
        QCOMPARE(h.bins.size(), IntervalHistogram::kMaxBins);
        int total = 0;
        for (int c : counts(h))
            total += c;
        QCOMPARE(total, 21);
        QCOMPARE(h.bins.first().count, 20);
        QCOMPARE(h.bins.last().count, 1);
    }

    void axisTicks_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<QList<double>>("ticks");
        QTest::newRow("unit range") << 0.0 << 1.0 << 6 << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1.0};
        QTest::newRow("counts") << 0.0 << 999.0 << 6 << QList<double>{0, 200, 400, 600, 800};
        QTest::newRow("narrow, off zero") << 0.975 << 1.025 << 5 << QList<double>{0.98, 0.99, 1.0, 1.01, 1.02};
        QTest::newRow("around zero") << -3.0 << 3.0 << 7 << QList<double>{-3, -2, -1, 0, 1, 2, 3};
        QTest::newRow("two ticks") << 0.0 << 1000.0 << 2 << QList<double>{0, 1000};
        QTest::newRow("empty range") << 1.0 << 1.0 << 5 << QList<double>{1.0};
    }
    void axisTicks() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, maxTicks);
        QFETCH(QList<double>, ticks);
        const QList<double> actual = ::axisTicks(min, max, maxTicks);
        QCOMPARE(actual.size(), ticks.size());
        for (qsizetype i = 0; i < ticks.size(); ++i)
            COMPARE_NEAR(actual[i], ticks[i]);
    }

    // A sensor run on two clocks. Bursts on the computer's side (reports held up and then passed
    // on together) with an even pad clock are the way's doing; gaps on both clocks are the pad's.
    void clockComparison_data() {
        QTest::addColumn<QList<double>>("computer");
        QTest::addColumn<QList<double>>("pad");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("padless");
        QTest::addColumn<int>("skips");
        QTest::addColumn<double>("padRate");
        QTest::addColumn<double>("computerRate");
        QTest::addColumn<double>("differenceSd");
        QTest::addColumn<int>("verdict");
        using V = ClockComparison::Verdict;
        // Bursts: every fourth report arrives after 3.7 ms, the three behind it 0.1 ms apart.
        QList<double> bursts;
        for (int i = 0; i < 1000; ++i)
            bursts << (i % 4 == 0 ? 3.7 : 0.1);
        // A pad that skips: every 100th report is missing, so that interval is two periods long on both clocks.
        QList<double> skips = repeated(1000, 1.0);
        for (int i = 50; i < 1000; i += 100)
            skips[i] = 2.0;
        QList<double> backAndStill = repeated(1000, 1.0);
        backAndStill[10] = -250.0; // a reconnect starts the pad's clock again
        backAndStill[11] = 0.0;    // two reports with one stamp
        QTest::newRow("equal clocks") << repeated(1000, 1.0) << repeated(1000, 1.0) << 1000 << 0 << 0 << 1000.0
                                      << 1000.0 << 0.0 << int(V::agree);
        QTest::newRow("computer-side bursts, pad clock even")
            << bursts << repeated(1000, 1.0) << 1000 << 0 << 0 << 1000.0 << 1000.0 << 1.5588457268 << int(V::delayedOnWay);
        QTest::newRow("pad skips reports") << skips << skips << 1000 << 0 << 10 << 1000.0 / 1.01 << 1000.0 / 1.01 << 0.0
                                           << int(V::padSkips);
        QTest::newRow("pad clock goes back, stands still")
            << repeated(1000, 1.0) << backAndStill << 998 << 2 << 0 << 1000.0 << 1000.0 << 0.0 << int(V::agree);
        QTest::newRow("driver passes no time") << repeated(1000, 1.0) << repeated(1000, 0.0) << 0 << 1000 << 0 << 0.0
                                               << 0.0 << 0.0 << int(V::noPadClock);
        QTest::newRow("no pad column") << repeated(10, 1.0) << QList<double>{} << 0 << 10 << 0 << 0.0 << 0.0 << 0.0
                                       << int(V::noPadClock);
    }
    void clockComparison() {
        QFETCH(QList<double>, computer);
        QFETCH(QList<double>, pad);
        QFETCH(int, pairs);
        QFETCH(int, padless);
        QFETCH(int, skips);
        QFETCH(double, padRate);
        QFETCH(double, computerRate);
        QFETCH(double, differenceSd);
        QFETCH(int, verdict);
        const ClockComparison c = compareClocks(computer, pad);
        QCOMPARE(c.pairs, pairs);
        QCOMPARE(c.padless, padless);
        QCOMPARE(c.padSkips, skips);
        QVERIFY2(std::abs(c.padRateHz - padRate) < 1e-6, qPrintable(QString::number(c.padRateHz, 'f', 9)));
        QVERIFY2(std::abs(c.computerRateHz - computerRate) < 1e-6, qPrintable(QString::number(c.computerRateHz, 'f', 9)));
        QVERIFY2(std::abs(c.differenceSdMs - differenceSd) < 1e-6, qPrintable(QString::number(c.differenceSdMs, 'f', 9)));
        QCOMPARE(int(c.verdict), verdict);
    }
};

QTEST_GUILESS_MAIN(TestIntervalFigures)
#include "tst_interval_figures.moc"
