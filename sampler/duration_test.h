#pragma once

#include <cstdint>

namespace stickprobe {

// Mode "duration": one line per left-stick report of the measured pad with the time since its
// previous one. `pad` is the identity given with --pad, or null. Returns the exit code.
int RunDurationTest(int32_t count, const char* pad = nullptr);

} // namespace stickprobe
