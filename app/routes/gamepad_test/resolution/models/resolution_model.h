#pragma once

#include "routes/gamepad_test/resolution/models/pace_state.h"

#include <QList>

// The result record of one pace run: the table and its running figures. The paces of entry 1
// and up count; entry 0 is the first value, distorted by centring and dead zone.
class ResolutionModel {
public:
    QList<PaceState> entries;
    qint64 minPace = 0; // 65535 from the line of entry 0 until that of entry 1
    qint64 maxPace = 0;
    qint64 avgPace = 0; // rounded half away from zero

    // Levels that half the axis (32768 units) holds at the smallest and at the average step,
    // rounded half away from zero; 0 while that step is not positive.
    [[nodiscard]] qint64 singleLevel() const;
    [[nodiscard]] qint64 singleLevelAvg() const;
};
