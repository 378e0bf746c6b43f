#pragma once

#include <QByteArray>
#include <QList>

// The data file of a report-rate run: the header "index,interval_ms,outlier", then one row per
// sample received: the sampler's index from 1 (a lost sample leaves a gap), the true interval
// with six digits after the point, and 1 for a 3-sigma outlier, else 0. `outliers` are positions
// in `intervals`. With `padIntervals` (a run timed by the motion sensor whose pad stamps its own
// time), a fourth column "pad_interval_ms": the pad clock's interval of each row, empty where the
// pad gave no usable time. Line feeds only, also on Windows, and one at the end.
[[nodiscard]] QByteArray pollrateExportText(const QList<int>& indexes, const QList<double>& intervals,
                                            const QList<int>& outliers, const QList<double>* padIntervals = nullptr);
