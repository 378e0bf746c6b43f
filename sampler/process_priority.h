#pragma once

namespace stickprobe {

// Raises the process to the strongest scheduling class the platform offers a busy-polling
// sampler. On refusal writes "Failed to set priority class: <code>" to standard error and
// returns false; the run goes on at the priority it has.
bool raiseProcessPriority();

} // namespace stickprobe
