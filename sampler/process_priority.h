#pragma once

#include <cstdint>
#include <string>

namespace stickprobe {

// The scheduling class the sampler asks for and the one it has, each as one word: on Windows the
// priority class ("realtime", "high", "above_normal", "normal", "below_normal", "idle"), on Linux
// the nice value ("nice-20", "nice0").
struct ProcessPriority {
    std::string asked;
    std::string granted;
};

// Raises the process to the strongest scheduling class the platform offers a busy-polling
// sampler, then reads back what the system granted. On refusal writes "Failed to set priority
// class: <code>" to standard error; when the system quietly grants less than was asked (Windows
// gives "high" for "realtime" to a user who may not raise a process that far), writes "Priority
// class granted: <granted>, asked: <asked>". Returns true when the asked class was granted; the
// run goes on at the priority it has either way.
bool raiseProcessPriority();

// What was asked and what the process has now: the last two fields of the "floor|…" line.
[[nodiscard]] ProcessPriority processPriority();

// The word for a Windows priority class value (GetPriorityClass); "unknown" for 0 or any other.
[[nodiscard]] const char* windowsPriorityWord(uint32_t priorityClass);

} // namespace stickprobe
