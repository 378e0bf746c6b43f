#pragma once

#include <cstdint>

namespace stickprobe {

enum class Mode { Duration, Resolution, Sensor, Latency, Other };

struct CommandLine {
    bool valid = false;       // false: too few arguments for the mode
    Mode mode = Mode::Other;
    const char* modeWord = "";
    int32_t count = 0;
    int32_t axis = 0;
    const char* pad = nullptr; // "--pad <identity>": the one pad to measure; null: the first that moves
};

// Reads a decimal integer like strtol: leading white space, an optional sign, digits; stops at the
// first other character; no leading digits gives 0. Values beyond 32 bits saturate, as a 32-bit long does.
[[nodiscard]] int32_t parseInt32(const char* text);

// argv[1] is the mode word, argv[2] the count, argv[3] the axis (mode "resolution" only), and an
// optional last pair "--pad <identity>". Two arguments besides that pair are always required;
// "resolution" also requires its axis, since without it there is nothing to sample.
[[nodiscard]] CommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace stickprobe
