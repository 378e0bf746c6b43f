#pragma once

#include <QtGlobal>

// This computer's performance counter in ns: the clock the sampler stamps the pad's events with
// (SDL_GetPerformanceCounter, which is CLOCK_MONOTONIC_RAW on Linux and QueryPerformanceCounter on
// Windows), so that the app's own stamps and the sampler's can be subtracted.
[[nodiscard]] qint64 performanceCounterNs();

// Counter ticks at `frequency` a second in ns, whole: the sampler converts its ticks alike.
[[nodiscard]] constexpr qint64 counterTicksToNs(quint64 ticks, quint64 frequency) {
    return qint64(ticks / frequency * 1'000'000'000ULL + ticks % frequency * 1'000'000'000ULL / frequency);
}
