#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace stickprobe {

int32_t parseInt32(const char* text) {
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    if (argc >= 3 && std::strcmp(argv[argc - 2], "--pad") == 0) {
        cl.pad = argv[argc - 1];
        argc -= 2;
    }
    if (argc < 3)
        return cl;
    cl.modeWord = argv[1];
    if (std::strcmp(argv[1], "duration") == 0)
        cl.mode = Mode::Duration;
    else if (std::strcmp(argv[1], "resolution") == 0)
        cl.mode = Mode::Resolution;
    else if (std::strcmp(argv[1], "sensor") == 0)
        cl.mode = Mode::Sensor;
    else if (std::strcmp(argv[1], "latency") == 0)
        cl.mode = Mode::Latency;
    if (cl.mode == Mode::Resolution && argc < 4)
        return cl;
    cl.count = parseInt32(argv[2]);
    if (cl.mode == Mode::Resolution)
        cl.axis = parseInt32(argv[3]);
    cl.valid = true;
    return cl;
}

} // namespace stickprobe
