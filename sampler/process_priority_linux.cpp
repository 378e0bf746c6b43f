#include "process_priority.h"

#include "output.h"

#include <cerrno>
#include <string>
#include <sys/resource.h>

namespace stickprobe {

namespace {

constexpr int kAskedNice = -20;

std::string niceWord(int nice) {
    return "nice" + std::to_string(nice);
}

} // namespace

// The strongest normal-class priority (nice -20) rather than SCHED_FIFO: the sampler never
// sleeps, and the kernel throttles a spinning real-time task for ~50 ms of every second
// (sched_rt_runtime_us), which would show up as false outliers in the report-rate test.
// bench/sampler_fidelity measures both.
bool raiseProcessPriority() {
    errno = 0;
    if (setpriority(PRIO_PROCESS, 0, kAskedNice) != 0) {
        const int error = errno;
        diagnostic("Failed to set priority class: ", std::to_string(error).c_str());
        return false;
    }
    const ProcessPriority now = processPriority();
    if (now.granted == now.asked)
        return true;
    diagnostic("Priority class granted: ", (now.granted + ", asked: " + now.asked).c_str());
    return false;
}

ProcessPriority processPriority() {
    // getpriority may return -1 as a value: only errno tells a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return {niceWord(kAskedNice), errno == 0 ? niceWord(nice) : std::string("unknown")};
}

} // namespace stickprobe
