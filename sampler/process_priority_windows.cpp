/*
 * Asks Windows for the realtime priority class and reports the error code when the call fails.
 */
#include "process_priority.h"

#include "output.h"

#include <string>
#include <windows.h>

namespace stickprobe {

bool raiseProcessPriority() {
    // Without the needed privilege Windows grants the high class instead, and the call still
    // succeeds.
    if (SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS))
        return true;
    diagnostic("Failed to set priority class: ", std::to_string(GetLastError()).c_str());
    return false;
}

} // namespace stickprobe
