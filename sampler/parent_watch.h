#pragma once

namespace stickprobe {

// The exit code of a sampler whose parent is gone: nobody reads it, but a test may.
constexpr int kExitParentGone = 7;

// Ties the sampler's life to the program that started it: a busy-polling sampler must never
// outlive the app. Called first thing in main(). On Linux it sets the parent-death signal itself
// (the kernel clears one set before exec when the executable carries file capabilities, as
// `setcap cap_sys_nice` for nice -20 does) and, as a second guard, watches its parent's process
// id: when it changes, the parent is gone and the sampler ends at once. The parent is the process
// named by STICKPROBE_PARENT when set (padbench sets it, so that a parent gone before the sampler
// even ran is noticed too), else the parent at start. On Windows the app's job object ends it.
void endWithParent();

} // namespace stickprobe
