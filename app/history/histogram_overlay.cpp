/*
 * Derives one bin grid from the histograms two runs already carry, then counts each run's
 * intervals into it. The grid is fixed before either count, so the same index in both share lists
 * means the same range of intervals.
 */
#include "histogram_overlay.h"

#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"

#include <algorithm>
#include <cmath>

namespace {

// The divisor counts outliers too, so the shares add up to less than 1 when there are some: 2
// outliers in 100 intervals leave 0.98.
QList<double> sharesOf(const PollrateDistribution& run, double from, double width, int bins) {
    QList<double> shares(bins, 0.0);
    const QList<double>& intervals = run.intervals();
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (run.isOutlier(i))
            continue;
        // The highest regular interval lies on the upper edge and belongs to the last bin: from 0,
        // width 0.5 and 4 bins, 2.0 gives 4, clamped to 3.
        const int bin = width > 0.0 ? std::clamp(int(std::floor((intervals[i] - from) / width)), 0, bins - 1) : 0;
        shares[bin] += 1.0;
    }
    for (double& share : shares)
        share /= double(intervals.size());
    return shares;
}

} // namespace

HistogramOverlay overlayHistograms(const PollrateDistribution& first, const PollrateDistribution& second) {
    HistogramOverlay overlay;
    if (!first.ready() || !second.ready() || first.intervals().isEmpty() || second.intervals().isEmpty())
        return overlay;
    const IntervalHistogram& a = first.histogram();
    const IntervalHistogram& b = second.histogram();
    const double low = std::min(a.regularLow, b.regularLow);
    const double high = std::max(a.regularHigh, b.regularHigh);
    const double span = high - low;
    QList<double> widths;
    for (double width : {a.binWidth, b.binWidth}) {
        if (width > 0.0)
            widths << width;
    }
    int bins = 1;
    // The 1e-9 keeps a rounding error in the quotient from adding a bin.
    if (span > 0.0 && !widths.isEmpty())
        bins = std::clamp(int(std::ceil(span / *std::min_element(widths.begin(), widths.end()) - 1e-9)), 1,
                          HistogramOverlay::kMaxBins);
    else if (span > 0.0)
        bins = HistogramOverlay::kMaxBins;
    overlay.from = low;
    // Recomputed from the whole bin count, so that the last bin ends at the span's end: span 1.0
    // at width 0.3 gives 4 bins of 0.25.
    overlay.binWidth = span > 0.0 ? span / bins : 0.0;
    overlay.firstShares = sharesOf(first, low, overlay.binWidth, bins);
    overlay.secondShares = sharesOf(second, low, overlay.binWidth, bins);
    for (const QList<double>* shares : {&overlay.firstShares, &overlay.secondShares})
        overlay.largestShare = std::max(overlay.largestShare, *std::max_element(shares->begin(), shares->end()));
    overlay.firstOutliers = first.outlierCount();
    overlay.secondOutliers = second.outlierCount();
    return overlay;
}
