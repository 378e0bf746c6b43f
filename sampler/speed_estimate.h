#pragma once

#include <cstdint>
#include <cstdlib>

namespace stickprobe {

// How fast the chosen axis moved into one report: the change from the previous report's value,
// in axis units per millisecond of the performance counter, over the ticks this report was given
// (report_clock.h). A span of 0 ticks (a counter that did not move) counts as one tick, so that a
// speed is always a finite number.
[[nodiscard]] inline double reportSpeed(int32_t previous, int32_t value, uint64_t ticks, double msPerTick) {
    const double ms = static_cast<double>(ticks > 0 ? ticks : 1) * msPerTick;
    return static_cast<double>(std::abs(int64_t{value} - int64_t{previous})) / ms;
}

} // namespace stickprobe
