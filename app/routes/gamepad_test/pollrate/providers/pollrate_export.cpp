/*
 * Builds the export text in one pass over the intervals, after turning the outlier positions into
 * one flag per row so that no row has to search the list.
 */
#include "pollrate_export.h"

#include <cmath>

QByteArray pollrateExportText(const QList<int>& indexes, const QList<double>& intervals,
                              const QList<int>& outliers, const QList<double>* padIntervals) {
    QList<bool> isOutlier(intervals.size(), false);
    for (int i : outliers) {
        if (i >= 0 && i < intervals.size())
            isOutlier[i] = true;
    }
    QByteArray text;
    // A capacity guess that saves regrowth; longer rows just make the array grow.
    text.reserve(32 + intervals.size() * 20);
    text += padIntervals ? "index,interval_ms,outlier,pad_interval_ms\n" : "index,interval_ms,outlier\n";
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        // QByteArray::number, unlike printf, ignores the C locale's decimal separator.
        text += QByteArray::number(indexes.value(i, int(i)) + 1) + ',' + QByteArray::number(intervals[i], 'f', 6) + ',' +
                (isOutlier[i] ? '1' : '0');
        if (padIntervals) {
            // A list shorter than the rows yields NaN, which leaves the field empty but keeps its
            // comma.
            const double pad = padIntervals->value(i, std::nan(""));
            text += ',';
            if (std::isfinite(pad) && pad > 0.0)
                text += QByteArray::number(pad, 'f', 6);
        }
        text += '\n';
    }
    return text;
}
