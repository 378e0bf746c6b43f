#pragma once

#include <cstdint>

namespace stickprobe {

// Mode "resolution": one line per report of the chosen axis with the four stick positions of
// the measured pad and the axis speed. `pad` is the identity given with --pad, or null. Returns the
// exit code.
int RunResolutionTest(int32_t count, int32_t axis, const char* pad = nullptr);

} // namespace stickprobe
