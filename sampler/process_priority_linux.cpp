#include "process_priority.h"

#include "output.h"

#include <cerrno>
#include <string>
#include <sys/resource.h>

namespace stickprobe {

// The strongest normal-class priority (nice -20) rather than SCHED_FIFO: the sampler never
// sleeps, and the kernel throttles a spinning real-time task for ~50 ms of every second
// (sched_rt_runtime_us), which would show up as false outliers in the report-rate test.
// bench/sampler_fidelity measures both.
bool raiseProcessPriority() {
    errno = 0;
    if (setpriority(PRIO_PROCESS, 0, -20) == 0)
        return true;
    const int error = errno;
    diagnostic("Failed to set priority class: ", std::to_string(error).c_str());
    return false;
}

} // namespace stickprobe
