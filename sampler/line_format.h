#pragma once

#include <cstddef>
#include <cstdint>

namespace stickprobe {

// Large enough for the longest resolution line: 6 fields of at most 11 characters and a
// "%f" speed, which is at most 4 + 1 + 6 digits for |32767 - -32768| / 11 ms.
inline constexpr std::size_t kLineBufferSize = 128;

// The interval of one report, from a counter delta: ((double)delta * msPerTick) * 0.975.
// The multiplication order is part of the protocol: it fixes the rounding of every printed value.
[[nodiscard]] double scaledInterval(uint64_t counterDelta, double msPerTick);

// "|index|interval\n" with the interval as "%f". Returns the number of characters written.
std::size_t formatDurationLine(char* buffer, std::size_t size, int32_t index, double intervalMs);

// "|index|interval|padInterval\n", both as "%f": the sensor mode's line where the pad stamps its
// own time. The pad interval is the pad clock's own (not scaled); it may be 0 or negative.
std::size_t formatSensorLine(char* buffer, std::size_t size, int32_t index, double intervalMs, double padIntervalMs);

// "|index|lx|ly|rx|ry|speed\n" with the speed as "%f". Returns the number of characters written.
std::size_t formatResolutionLine(char* buffer, std::size_t size, int32_t index, const int16_t positions[4],
                                 double speed);

} // namespace stickprobe
