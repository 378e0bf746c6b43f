#pragma once

#include <cstdint>

namespace stickprobe {

// Mode "latency": one line per button change of the measured pad, "|index|button|state|ns", the
// button as SDL's game controller numbers it, state 1 pressed and 0 released, and the moment the
// change was taken from SDL's queue on the performance counter, in ns (ticks / frequency * 1e9,
// whole, as the app converts its own readings of the same counter). A "clock|<Hz>|<ns>" line before
// the first sample gives the counter's frequency and its reading then, so that the app can tell
// that both read one clock. The rig that presses the buttons is the app's; this mode only sees.
int RunLatencyTest(int32_t count, const char* pad = nullptr);

// Counter ticks in ns, whole, without overflow for any uptime.
[[nodiscard]] inline int64_t ticksToNs(uint64_t ticks, uint64_t frequency) {
    return int64_t(ticks / frequency * 1000000000ULL + ticks % frequency * 1000000000ULL / frequency);
}

} // namespace stickprobe
