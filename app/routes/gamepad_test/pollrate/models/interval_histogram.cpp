#include "interval_histogram.h"

#include "common/function/statistics.h"
#include "routes/gamepad_test/pollrate/models/interval_figures.h"

#include <algorithm>
#include <cmath>

namespace {

double binWidthFor(const QList<double>& sortedRegular) {
    const double n = double(sortedRegular.size());
    const double scale = std::pow(n, -1.0 / 3.0);
    const double iqr = percentileOfSorted(sortedRegular, 0.75) - percentileOfSorted(sortedRegular, 0.25);
    if (iqr > 0.0)
        return 2.0 * iqr * scale;
    return 3.49 * calculateStandardDeviation(sortedRegular, calculateMean(sortedRegular)) * scale;
}

HistogramBin outlierBin(const QList<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, *high, int(values.size()), true};
}

} // namespace

IntervalHistogram buildIntervalHistogram(const QList<double>& intervals, const QList<int>& outliers) {
    IntervalHistogram h;
    QList<bool> isOutlier(intervals.size(), false);
    for (int i : outliers) {
        if (i >= 0 && i < intervals.size())
            isOutlier[i] = true;
    }
    QList<double> regular;
    regular.reserve(intervals.size());
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (!isOutlier[i])
            regular << intervals[i];
    }
    if (regular.isEmpty())
        return h;
    std::sort(regular.begin(), regular.end());
    h.regularLow = regular.front();
    h.regularHigh = regular.back();

    const double range = h.regularHigh - h.regularLow;
    double width = binWidthFor(regular);
    int count = 1;
    if (width > 0.0) {
        // A range that is a whole number of widths, give or take rounding, gets no extra bin. The
        // ratio is bounded before it becomes an int: one enormous interval among narrow ones (the
        // sampler may send any finite number) would not fit.
        const double bins = std::ceil(range / width - 1e-9);
        count = bins <= IntervalHistogram::kMaxBins ? std::max(1, int(bins)) : IntervalHistogram::kMaxBins + 1;
        if (count > IntervalHistogram::kMaxBins) {
            count = IntervalHistogram::kMaxBins;
            width = range / count;
        }
    } else {
        width = 0.0;
    }
    h.binWidth = width;

    QList<HistogramBin> body(count);
    for (int b = 0; b < count; ++b) {
        body[b].from = h.regularLow + b * width;
        body[b].to =
            b + 1 == count ? std::max(h.regularHigh, h.regularLow + count * width) : h.regularLow + (b + 1) * width;
    }
    for (double d : regular) {
        const int b = width > 0.0 ? int(std::floor((d - h.regularLow) / width)) : 0;
        ++body[std::clamp(b, 0, count - 1)].count;
    }

    QList<double> low;
    QList<double> high;
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (isOutlier[i])
            (intervals[i] < h.regularLow ? low : high) << intervals[i];
    }
    if (!low.isEmpty())
        h.bins << outlierBin(low);
    h.bins << body;
    if (!high.isEmpty())
        h.bins << outlierBin(high);
    for (const HistogramBin& bin : std::as_const(h.bins))
        h.largestCount = std::max(h.largestCount, bin.count);
    return h;
}
