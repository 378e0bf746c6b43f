/*
 * Turns the figures of one report into protocol text in a buffer the caller owns. Each formatter
 * passes snprintf's result through clampLength, so the returned length counts only characters that
 * are really in the buffer.
 */
#include "line_format.h"

#include <cstdio>

namespace stickprobe {

double scaledInterval(uint64_t counterDelta, double msPerTick) {
    return (static_cast<double>(counterDelta) * msPerTick) * 0.975;
}

static std::size_t clampLength(int n, std::size_t size) {
    if (n < 0)
        return 0;
    // snprintf returns the length the whole text needs, even when it was cut: 130 with a size of
    // 128 becomes 127, leaving out the terminator. The size must be at least 1.
    return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

std::size_t formatDurationLine(char* buffer, std::size_t size, int32_t index, double intervalMs) {
    return clampLength(std::snprintf(buffer, size, "|%d|%f\n", index, intervalMs), size);
}

std::size_t formatSensorLine(char* buffer, std::size_t size, int32_t index, double intervalMs, double padIntervalMs) {
    return clampLength(std::snprintf(buffer, size, "|%d|%f|%f\n", index, intervalMs, padIntervalMs), size);
}

std::size_t formatResolutionLine(char* buffer, std::size_t size, int32_t index, const int16_t positions[4],
                                 double speed) {
    return clampLength(std::snprintf(buffer, size, "|%d|%d|%d|%d|%d|%f\n", index, positions[0], positions[1],
                                     positions[2], positions[3], speed),
                       size);
}

} // namespace stickprobe
