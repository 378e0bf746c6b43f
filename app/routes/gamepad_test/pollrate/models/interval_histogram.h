#pragma once

#include <QList>

// One bar of the interval histogram: the intervals in [from, to) (the last regular bin also takes
// its upper edge), how many there are, and whether they are 3-sigma outliers.
struct HistogramBin {
    double from = 0.0;
    double to = 0.0;
    int count = 0;
    bool outlier = false;
};

// The histogram of a run's intervals. The regular bins share one width and span the intervals
// that are not outliers; the outliers, which by the 3-sigma rule lie below or above every other
// interval, are gathered in one bin at either end (present only when it holds any), so that one
// 100 ms stall does not squeeze the body of a 1 ms run into a single bar.
//
// Bin width: the Freedman-Diaconis rule over the regular intervals, 2 * IQR * n^(-1/3) (the
// quartiles as interval_figures.h defines percentiles); where the IQR is 0, Scott's rule,
// 3.49 * sd * n^(-1/3); where that is 0 too (all equal), one bin. At most kMaxBins regular bins:
// a wider spread widens the bins instead.
struct IntervalHistogram {
    static constexpr int kMaxBins = 60;

    // Low outlier bin (if any), the regular bins in increasing order, high outlier bin (if any).
    QList<HistogramBin> bins;
    double binWidth = 0.0;
    // The smallest and largest interval that is not an outlier.
    double regularLow = 0.0;
    double regularHigh = 0.0;
    int largestCount = 0;

    [[nodiscard]] bool isEmpty() const { return bins.isEmpty(); }
};

// The histogram of `intervals` with `outliers` (indexes into `intervals`, as findOutliers gives
// them); empty for an empty list.
[[nodiscard]] IntervalHistogram buildIntervalHistogram(const QList<double>& intervals, const QList<int>& outliers);
