#pragma once

#include <QList>

// Statistics over a whole list of intervals, unfilled entries (0.0) included. None of them is
// defined for an empty list.

// Sum of all entries, left to right, divided by their number.
[[nodiscard]] double calculateMean(const QList<double>& list);

// Population standard deviation around `mean` (divides by the number of entries, not by one less).
[[nodiscard]] double calculateStandardDeviation(const QList<double>& list, double mean);

// Indexes, in increasing order, of the entries that lie strictly more than three standard
// deviations from the mean.
[[nodiscard]] QList<int> findOutliers(const QList<double>& list);
