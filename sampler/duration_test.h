#pragma once

#include <cstdint>

namespace stickprobe {

// Mode "duration": one line per left-stick report with the time since the previous one.
// Returns the exit code.
int RunDurationTest(int32_t count);

} // namespace stickprobe
