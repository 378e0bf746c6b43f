#pragma once

#include <cstdint>

namespace stickprobe {

// Mode "resolution": one line per report of the chosen axis with the four stick positions of
// the controller that sent it and the axis speed. Returns the exit code.
int RunResolutionTest(int32_t count, int32_t axis);

} // namespace stickprobe
