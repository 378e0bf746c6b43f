#pragma once

#include <QList>

// The figures of one set of latencies (the presses of a run, or its releases), in ms. Percentiles
// as the report-rate figures take them (interval_figures.h: linear between the two nearest ranks).
struct LatencyFigures {
    int count = 0;
    double minMs = 0.0;
    double medianMs = 0.0;
    double meanMs = 0.0;
    double sdMs = 0.0; // population standard deviation; public latency tables call it jitter
    double p90Ms = 0.0;
    double p95Ms = 0.0;
    double p99Ms = 0.0;
    double iqrMs = 0.0; // P75 - P25
    double maxMs = 0.0;
    // Share (0 to 1) of the latencies within one frame at 60 Hz (16.67 ms, the end included).
    double onTimeShare = 0.0;
};

inline constexpr double kFrameAt60HzMs = 1000.0 / 60.0;

// The figures of `latenciesMs`; an empty list gives count 0 and every figure 0.
[[nodiscard]] LatencyFigures computeLatencyFigures(const QList<double>& latenciesMs);
