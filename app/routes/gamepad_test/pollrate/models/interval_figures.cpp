#include "interval_figures.h"

#include "common/function/statistics.h"

#include <algorithm>
#include <cmath>

double percentileOfSorted(const QList<double>& sorted, double p) {
    const double position = double(sorted.size() - 1) * std::clamp(p, 0.0, 1.0);
    const auto below = qsizetype(std::floor(position));
    if (below + 1 >= sorted.size())
        return sorted[below];
    const double fraction = position - double(below);
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

int nearestStandardRate(double hz) {
    if (!(hz > 0.0) || !std::isfinite(hz))
        return 0;
    int nearest = kStandardRates.front();
    double best = std::abs(std::log(hz / nearest));
    for (int rate : kStandardRates) {
        const double distance = std::abs(std::log(hz / rate));
        if (distance < best) {
            best = distance;
            nearest = rate;
        }
    }
    return nearest;
}

IntervalFigures computeIntervalFigures(const QList<double>& intervals) {
    IntervalFigures f;
    f.count = intervals.size();
    if (intervals.isEmpty())
        return f;

    QList<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    f.median = percentileOfSorted(sorted, 0.5);
    f.p1 = percentileOfSorted(sorted, 0.01);
    f.p99 = percentileOfSorted(sorted, 0.99);
    f.standardDeviation = calculateStandardDeviation(intervals, calculateMean(intervals));

    double steps = 0.0;
    for (qsizetype i = 1; i < intervals.size(); ++i)
        steps += std::abs(intervals[i] - intervals[i - 1]);
    f.jitter = intervals.size() > 1 ? steps / double(intervals.size() - 1) : 0.0;

    // A hair above 10 %, so that an interval printed as exactly 10 % off still counts.
    const double tolerance = 0.1 * std::abs(f.median) * (1.0 + 1e-9);
    const auto steady = std::count_if(intervals.begin(), intervals.end(),
                                      [&](double d) { return std::abs(d - f.median) <= tolerance; });
    f.stability = double(steady) / double(intervals.size());

    if (f.median > 0.0) {
        // A hair beyond the factors, as above: an interval printed as exactly 1.5 × counts.
        const double longFrom = kLongFactor * f.median * (1.0 - 1e-9);
        const double bunchedTo = kBunchedFactor * f.median * (1.0 + 1e-9);
        f.longCount = std::count_if(intervals.begin(), intervals.end(), [&](double d) { return d >= longFrom; });
        f.bunchedCount = std::count_if(intervals.begin(), intervals.end(), [&](double d) { return d <= bunchedTo; });
        f.medianRate = 1000.0 / f.median;
        f.standardRate = nearestStandardRate(f.medianRate);
        f.rateDistance = (f.medianRate - f.standardRate) / f.standardRate;
    }
    return f;
}
