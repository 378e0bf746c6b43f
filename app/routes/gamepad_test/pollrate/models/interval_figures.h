#pragma once

#include <QList>

#include <array>

// The figures that tell how steady a report rate is, over the intervals of a completed run just
// as the page holds them (entries that never received a line count as 0.0).
//
// Percentiles interpolate linearly between the two nearest ranks: for p in [0, 1] over the n
// sorted intervals s, the position is h = (n - 1) * p and the value s[floor h] + (h - floor h) *
// (s[floor h + 1] - s[floor h]). The median is the 0.5 percentile, so an even count takes the
// mean of the two middle intervals.
struct IntervalFigures {
    qsizetype count = 0;
    double median = 0.0;
    double p1 = 0.0;
    double p99 = 0.0;
    // Population standard deviation, as the page's 3-sigma rule uses it.
    double standardDeviation = 0.0;
    // Mean absolute difference of successive intervals; 0 for a single interval.
    double jitter = 0.0;
    // Share (0 to 1) of the intervals within ±10 % of the median, both ends included.
    double stability = 0.0;
    // Two counts that need no normal distribution, unlike the 3-sigma outliers: intervals of at
    // least kLongFactor × the median (a report lost or held up on the way: one gap of 5 ms in a
    // 1 kHz run barely moves the SD, so 3 sigma misses it) and of at most kBunchedFactor × the
    // median (reports that arrived together). Both 0 when the median is not above 0.
    qsizetype longCount = 0;
    qsizetype bunchedCount = 0;
    // 1000 / median, in Hz; 0 when the median is not above 0.
    double medianRate = 0.0;
    // The standard rate nearest to the median rate, and the signed relative distance to it,
    // (medianRate - standardRate) / standardRate; 0 and 0.0 when there is no median rate.
    int standardRate = 0;
    double rateDistance = 0.0;
};

inline constexpr double kLongFactor = 1.5;
inline constexpr double kBunchedFactor = 0.5;

// The report rates that controllers are built for, in Hz.
inline constexpr std::array<int, 7> kStandardRates{125, 250, 500, 1000, 2000, 4000, 8000};

// The p-percentile (0 <= p <= 1) of `sorted`, which must be in increasing order and not empty.
[[nodiscard]] double percentileOfSorted(const QList<double>& sorted, double p);

// The standard rate nearest to `hz` by ratio (the rates double from one to the next, so the
// boundary between 500 and 1000 lies at their geometric mean, about 707 Hz); 0 when `hz` is not
// a positive finite number.
[[nodiscard]] int nearestStandardRate(double hz);

// All figures of `intervals`; an empty list gives the figures of nothing (count 0, all zero).
[[nodiscard]] IntervalFigures computeIntervalFigures(const QList<double>& intervals);
