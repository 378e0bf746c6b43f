#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

// A value and how often it occurs.
using PaceFrequency = std::pair<qint64, qint64>;

// Counts every distinct value and sorts the pairs by count, highest first; pairs with equal
// counts keep the order in which their values first occur. "most_common" holds the first five
// pairs, "least_common" the last five read from the end (the rarest first).
[[nodiscard]] QMap<QString, QList<PaceFrequency>> findTopAndBottomFrequencies(const QList<qint64>& values);

// "3: 1, 12: 1, 7: 2"; empty for no pairs.
[[nodiscard]] QString formatEntries(const QList<PaceFrequency>& entries);
