/*
 * Counts the values in one pass, ranks them by count and takes both ends of the ranking; such
 * pairs can then be joined into one text.
 */
#include "pace_frequencies.h"

#include <QHash>

#include <algorithm>

QMap<QString, QList<PaceFrequency>> findTopAndBottomFrequencies(const QList<qint64>& values) {
    QList<PaceFrequency> counts;
    QHash<qint64, qsizetype> position;
    for (qint64 value : values) {
        const auto found = position.constFind(value);
        if (found == position.cend()) {
            // The hash holds each value's index in counts, which are valid only until the sort
            // below moves the pairs.
            position.insert(value, counts.size());
            counts.append({value, 1});
        } else {
            ++counts[*found].second;
        }
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const PaceFrequency& a, const PaceFrequency& b) { return a.second > b.second; });

    const qsizetype kept = std::min<qsizetype>(5, counts.size());
    QList<PaceFrequency> most(counts.cbegin(), counts.cbegin() + kept);
    // With one to nine distinct values the two lists overlap: 7, 7, 3, 12 rank as 7: 2, 3: 1, 12:
    // 1, and this list reads 12: 1, 3: 1, 7: 2.
    QList<PaceFrequency> least(counts.crbegin(), counts.crbegin() + kept);
    return {{QStringLiteral("most_common"), most}, {QStringLiteral("least_common"), least}};
}

QString formatEntries(const QList<PaceFrequency>& entries) {
    QStringList items;
    items.reserve(entries.size());
    for (const PaceFrequency& entry : entries)
        items << QString::number(entry.first) + QStringLiteral(": ") + QString::number(entry.second);
    return items.join(QStringLiteral(", "));
}
