/*
 * Turns pace entries into chart dots; the live and the full chart both go through chartPoints and
 * differ only in how many entries they ask for.
 */
#include "chart_points.h"

#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <algorithm>

QPointF entryPair(const PaceState& entry, int testAxis) {
    const int first = testAxis < 2 ? 0 : 2;
    return {double(entry.axes[first]), double(entry.axes[first + 1])};
}

QList<QPointF> chartPoints(const QList<PaceState>& entries, int testAxis, qsizetype count) {
    count = std::min(count, entries.size());
    QList<QPointF> points;
    // Entry 0 alone gives no dot, and a count of 0 would make the reserve below ask for a negative
    // size.
    if (count < 2)
        return points;
    points.reserve(count - 1);
    for (qsizetype i = 1; i < count; ++i)
        points.append(entryPair(entries[i], testAxis));
    return points;
}

QList<QPointF> liveChartPoints(const ResolutionProvider& provider) {
    return chartPoints(provider.model().entries, provider.testAxis(), provider.receivedCount());
}

QList<QPointF> allChartPoints(const ResolutionProvider& provider) {
    const QList<PaceState>& entries = provider.model().entries;
    return chartPoints(entries, provider.testAxis(), entries.size());
}
