#include "process_priority.h"

namespace stickprobe {

const char* windowsPriorityWord(uint32_t priorityClass) {
    // The values of winbase.h, so that the words can be checked where there is no Windows.
    switch (priorityClass) {
    case 0x100:
        return "realtime";
    case 0x80:
        return "high";
    case 0x8000:
        return "above_normal";
    case 0x20:
        return "normal";
    case 0x4000:
        return "below_normal";
    case 0x40:
        return "idle";
    default:
        return "unknown";
    }
}

} // namespace stickprobe
