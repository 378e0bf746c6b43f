#pragma once

#include <QByteArray>
#include <QList>

// The data file of a report-rate run: the header "index,interval_ms,outlier", then one row per
// sample: the index from 1, the interval with six digits after the point (as the sampler prints
// it), and 1 for a 3-sigma outlier, else 0. Line feeds only, also on Windows, and one at the end.
[[nodiscard]] QByteArray pollrateExportText(const QList<double>& intervals, const QList<int>& outliers);
