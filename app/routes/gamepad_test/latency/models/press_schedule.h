#pragma once

#include <QtGlobal>

#include <vector>

// When the rig presses and how long it holds. A rig that presses on a fixed cadence locks onto the
// pad's polling: every press then lands at the same point of the pad's report interval and the
// result shows one corner of the distribution. Here the gap before each press (counted from the
// moment the last release was seen) and each hold are spread evenly over several report intervals
// of the slowest pad (125 Hz: 8 ms), in strata so that no region is left out, with a sub-millisecond
// jitter on top, and shuffled: whatever the pad's rate, the press phase sweeps its whole interval.
// Every hold lasts well past any debounce.
struct PressScheduleOptions {
    int count = 1000;
    quint32 minGapUs = 20'000;
    quint32 gapSpanUs = 40'000; // five intervals of 8 ms
    quint32 minHoldUs = 50'000;
    quint32 holdSpanUs = 40'000;
    quint32 jitterUs = 1000;
    quint64 seed = 1;
};

struct ScheduledPress {
    quint32 gapUs = 0;  // from the last release seen to this press
    quint32 holdUs = 0; // from the press to its release
};

// The same options give the same schedule on every platform.
[[nodiscard]] std::vector<ScheduledPress> makePressSchedule(const PressScheduleOptions& options);
