#include "latency_figures.h"

#include "routes/gamepad_test/pollrate/models/interval_figures.h"

#include <algorithm>
#include <cmath>

LatencyFigures computeLatencyFigures(const QList<double>& latenciesMs) {
    LatencyFigures f;
    if (latenciesMs.isEmpty())
        return f;
    QList<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    f.count = int(sorted.size());
    f.minMs = sorted.front();
    f.maxMs = sorted.back();
    f.medianMs = percentileOfSorted(sorted, 0.5);
    f.p90Ms = percentileOfSorted(sorted, 0.90);
    f.p95Ms = percentileOfSorted(sorted, 0.95);
    f.p99Ms = percentileOfSorted(sorted, 0.99);
    f.iqrMs = percentileOfSorted(sorted, 0.75) - percentileOfSorted(sorted, 0.25);
    double sum = 0.0;
    int onTime = 0;
    for (double v : latenciesMs) {
        sum += v;
        onTime += v <= kFrameAt60HzMs ? 1 : 0;
    }
    f.meanMs = sum / double(f.count);
    double squares = 0.0;
    for (double v : latenciesMs)
        squares += (v - f.meanMs) * (v - f.meanMs);
    f.sdMs = std::sqrt(squares / double(f.count));
    f.onTimeShare = double(onTime) / double(f.count);
    return f;
}
