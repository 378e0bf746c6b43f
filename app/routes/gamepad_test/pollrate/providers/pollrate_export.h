#pragma once

#include <QByteArray>
#include <QList>

// The data file of a report-rate run: the header "index,interval_ms,outlier", then one row per
// sample received: the sampler's index from 1 (a lost sample leaves a gap), the true interval
// with six digits after the point, and 1 for a 3-sigma outlier, else 0. `outliers` are positions
// in `intervals`. Line feeds only, also on Windows, and one at the end.
[[nodiscard]] QByteArray pollrateExportText(const QList<int>& indexes, const QList<double>& intervals,
                                            const QList<int>& outliers);
