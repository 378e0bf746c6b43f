#pragma once

#include <QList>

class PollrateDistribution;

// Two report-rate runs' intervals over one set of bins, so that their histograms can be drawn in
// one chart. The bins are equally wide and span the intervals of both runs that are not 3-sigma
// outliers; their width is the narrower of the two runs' own histogram bins (the whole span in
// one bin when every interval is equal), at most kMaxBins of them. Each bin holds the share (0..1)
// of the run's intervals that fall into it, so that runs of different sample counts compare; the
// outliers are left out of the bins and counted apart.
struct HistogramOverlay {
    static constexpr int kMaxBins = 60;

    double from = 0.0;
    double binWidth = 0.0;
    QList<double> firstShares;
    QList<double> secondShares;
    double largestShare = 0.0;
    int firstOutliers = 0;
    int secondOutliers = 0;

    [[nodiscard]] int binCount() const { return int(firstShares.size()); }
    [[nodiscard]] double to() const { return from + binWidth * binCount(); }
    [[nodiscard]] bool isEmpty() const { return firstShares.isEmpty(); }
};

// The overlay of two completed runs; empty unless both are ready and hold intervals.
[[nodiscard]] HistogramOverlay overlayHistograms(const PollrateDistribution& first, const PollrateDistribution& second);
