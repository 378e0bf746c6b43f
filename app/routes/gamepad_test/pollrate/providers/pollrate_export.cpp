#include "pollrate_export.h"

QByteArray pollrateExportText(const QList<int>& indexes, const QList<double>& intervals,
                              const QList<int>& outliers) {
    QList<bool> isOutlier(intervals.size(), false);
    for (int i : outliers) {
        if (i >= 0 && i < intervals.size())
            isOutlier[i] = true;
    }
    QByteArray text;
    text.reserve(32 + intervals.size() * 20);
    text += "index,interval_ms,outlier\n";
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        // QByteArray::number, unlike printf, ignores the C locale's decimal separator.
        text += QByteArray::number(indexes.value(i, int(i)) + 1) + ',' + QByteArray::number(intervals[i], 'f', 6) + ',' +
                (isOutlier[i] ? '1' : '0') + '\n';
    }
    return text;
}
