#pragma once

#include <QtGlobal>

#include <array>

// One entry of the pace table, one per sample index. The initial values mark an entry whose
// line has not arrived; the table shows them as "----" and the export writes them as they are.
struct PaceState {
    static constexpr qint64 noPace = -1;
    static constexpr qint64 noValue = -65535;
    static constexpr double noSpeed = -1.0;

    // Entry 0: the absolute first value; later entries: the step from the entry before.
    qint64 pace = noPace;
    // Left X, left Y negated, right X, right Y negated: up and right read positive.
    std::array<qint64, 4> axes{noValue, noValue, noValue, noValue};
    // Axis units per millisecond, as the sampler printed it.
    double speed = noSpeed;
    // The element of `axes` at the tested axis.
    qint64 value = noValue;
};
