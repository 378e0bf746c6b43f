#include "parent_watch.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

namespace stickprobe {

namespace {

// How often the watch looks at the parent's id: well within a second of the app's end, and no
// load beside the busy loop.
constexpr auto kWatchPeriod = std::chrono::milliseconds(200);

pid_t expectedParent() {
    if (const char* named = std::getenv("STICKPROBE_PARENT")) {
        char* end = nullptr;
        const long pid = std::strtol(named, &end, 10);
        if (end != named && *end == '\0' && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return ::getppid();
}

// From the watch thread too: straight to the descriptor, past the main thread's output buffer.
[[noreturn]] void parentGone() {
    static constexpr char message[] = "stickprobe: the program that started it is gone\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(kExitParentGone);
}

} // namespace

void endWithParent() {
    const pid_t parent = expectedParent();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Gone already (before the signal was set, or before this program even ran): the signal will
    // never come.
    if (::getppid() != parent)
        parentGone();
    std::thread([parent] {
        for (;;) {
            std::this_thread::sleep_for(kWatchPeriod);
            if (::getppid() != parent)
                parentGone();
        }
    }).detach();
}

} // namespace stickprobe
