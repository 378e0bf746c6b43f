#include "process_priority.h"

#include "output.h"

#include <string>
#include <windows.h>

namespace stickprobe {

// SetPriorityClass succeeds for REALTIME_PRIORITY_CLASS also where the user may not raise a
// process that far: Windows then quietly sets HIGH_PRIORITY_CLASS. Only reading the class back
// tells what the sampler really runs at.
bool raiseProcessPriority() {
    if (!SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS)) {
        diagnostic("Failed to set priority class: ", std::to_string(GetLastError()).c_str());
        return false;
    }
    const ProcessPriority now = processPriority();
    if (now.granted == now.asked)
        return true;
    diagnostic("Priority class granted: ", (now.granted + ", asked: " + now.asked).c_str());
    return false;
}

ProcessPriority processPriority() {
    return {windowsPriorityWord(REALTIME_PRIORITY_CLASS), windowsPriorityWord(GetPriorityClass(GetCurrentProcess()))};
}

} // namespace stickprobe
