#pragma once

// Control surface of the virtual-pad shim (libpadshim.so) for tests that run SDL in their own
// process. The shim is preloaded (LD_PRELOAD) or linked before SDL2; these entry points are found
// with dlsym so that a test binary still links and runs without it.
//
// Configuration is read from the environment at SDL start:
//   PADSHIM_PADS      comma-separated pads attached at start; "name" or "name:joy" for a plain
//                     joystick that SDL does not treat as a game controller. Unset: one pad
//                     "Virtual Pad"; empty: none.
//   PADSHIM_LATE      pads attached later, one per "attach" step of the script.
//   PADSHIM_SCRIPT    steps separated by ';' run on the shim's driver thread from the moment the
//                     pads are attached: "w<ms>" waits until the values set so far were applied
//                     (at most 1 s), then <ms> more; "<pad>.<axis>=<v>" sets a raw axis value, "attach" attaches the next late pad, "detach<pad>"
//                     detaches one; "[<pad>.<axis>=<v> …]" sets values of one pad at once, in
//                     order, so that they reach the program in one update (several reports of
//                     one axis bunched in one pump, with PADSHIM_QUEUE); "<pad>.b<n>=<0|1>"
//                     releases or presses button n (0..14);
//                     "<pad>.b<n>^<k>" presses it with k bounces (see padshim::bounce); "go:<path>"
//                     waits until that file exists.
//   PADSHIM_INIT_FAILS SDL_Init fails with this text as SDL's error, as when SDL cannot start
//   PADSHIM_DRIVE_IN  programs (comma-separated names) in which the script or the periodic mode
//                     runs; in others the pads sit still. Unset: every program.
//   PADSHIM_RATE      periodic mode: reports per second on pad 0 (used when there is no script);
//                     a comma-separated list ("500,500") drives pads 0, 1, … each at its own
//                     rate, pad j starting j/n of its period after pad 0 (n rates in the list), so
//                     that pads at one rate report evenly interleaved; each pad has its own tick
//                     count (PADSHIM_TICKS) and value pattern. The circle pattern uses the first rate.
//   PADSHIM_AXES      periodic mode: axes set on every tick (default "0")
//   PADSHIM_TICKS     periodic mode: number of ticks (default: until SDL quits)
//   PADSHIM_START_MS  periodic mode: delay before the first tick (default 100)
//   PADSHIM_GO_FILE   periodic mode: the first tick waits until this file exists as well, so that a
//                     test driving a program from outside starts the pattern when it is ready
//   PADSHIM_DROPOUT   periodic mode: "<out>/<every>" in ms (e.g. "4/100"): no report during the
//                     first <out> ms of every <every> ms of the pad's schedule, as a link that
//                     drops out; the pad then reports (1 - out/every) of its rate
//   PADSHIM_QUEUE     "1": every report reaches the program, as on Linux's evdev: an update that
//                     comes late posts the axis events of every report since the last one, in
//                     order (one report's axes always together). Unset: SDL's virtual-pad
//                     behaviour, one event per changed axis per update with the last value, so
//                     reports between two updates are lost
//   PADSHIM_STEP      periodic mode: value of tick k is ((k * step) mod 60001) - 30000 (default 7)
//   PADSHIM_PATTERN   periodic mode: "circle" turns a stick instead: tick k sets the first two axes
//                     of PADSHIM_AXES (default "0,1": the left stick) to
//                     (r·cos(2πk/n), -r·sin(2πk/n)), anticlockwise as the user sees it
//   PADSHIM_RADIUS    circle: r in raw units (default 30000)
//   PADSHIM_TURN_TICKS circle: n, ticks a turn (default PADSHIM_RATE: one turn a second)
//   PADSHIM_REST      "<axis>=<value>,…": raw values every pad's axes have when it is attached,
//                     applied by SDL's first update of the pad (so a program reads them as where
//                     the pad rests)
//   PADSHIM_TRIGGERS  "left,right" trigger values held on every pad, as the controller API
//                     reports them (0..32767)
//   PADSHIM_STICK_MODEL "L:<model>;R:<model>": the firmware of every pad's left and right stick
//                     that the motions below play through (tests/support/pad_model.h), e.g.
//                     "L:dz=0.1,square,land=0.15,outer=0.85,q=256,snap=0.24,snapms=40": an inner
//                     dead zone of 10 % of the travel, square (per axis; round without it), the
//                     output starting at 15 % as it leaves it (at its edge without land), full
//                     scale from 85 % of the travel, values in steps of 256 raw, and a swing of
//                     24 % past the centre when let go, 40 ms a swing. Unset: the stick gives the
//                     hand's position as it is.
//   PADSHIM_TRIGGER_MODEL "L:steps=256;R:steps=64,dz=0.1": every pad's triggers, with that many
//                     levels over their travel and nothing over the first tenth of it
//   PADSHIM_SCRIPT motions (through those models), each played to its end before the script goes
//                     on: "<pad>.push<L|R>@<degrees>" a slow push of the stick from the centre to
//                     the edge towards <degrees> (anticlockwise from the right, as the user sees
//                     it) in PADSHIM_MOTION_TICKS ticks (default 160), then let go;
//                     "<pad>.release<L|R>@<degrees>" held at the edge for 300 ms, then let go;
//                     "<pad>.pull<L|R>" a slow pull of the trigger to the end and back. A tick
//                     waits until the program's SDL took the last values, at most
//                     PADSHIM_MOTION_RATE ticks a second (default 100). The log gets
//                     "push_times", "release_times", "pull_times" (SDL's millisecond,
//                     SDL_GetTicks, at which the program's update took each value of the motion,
//                     in order; 0 for one it did not take), then "push_done", "release_done",
//                     "pull_done", at the end of each.
//   PADSHIM_UNPLUG_FILE once this file exists, pad PADSHIM_UNPLUG_PAD (default 0) is detached, in
//                     every program at once (not only those of PADSHIM_DRIVE_IN), as a pad pulled
//                     out of the computer
//   PADSHIM_LOG       file that gets one line per attach, detach and rumble request, and
//                     "polled <pad>" when SDL first updates a pad (a program opened it)
//   PADSHIM_TICKLOG   file that gets, when SDL quits, one line per value the driver set
//                     ("set <ns> <pad> <axis> <value>") and per value applied inside SDL's
//                     update ("apply <ns> <pad> <axis> <value> <update>": the values of one update,
//                     and so of one pump of the program, share its number), CLOCK_MONOTONIC ns.
//   PADSHIM_SENSORS   comma-separated indices of pads (among all attached, in order) that have a
//                     gyro and an accelerometer. SDL 2.26's virtual pads have none, so the shim
//                     interposes SDL_GameControllerHasSensor, SDL_GameControllerSetSensorEnabled
//                     and SDL_GameControllerGetSensorDataRate for these pads. While a sensor is
//                     on, a thread of the shim makes the pad's reports on its schedule (every
//                     period since the pad was attached, in every program, whatever it drives),
//                     stamped with the pad's own clock in µs; SDL's next update of the pad posts
//                     each report as SDL_CONTROLLERSENSORUPDATE events (one per enabled sensor,
//                     timestamp_us set): gyro (0.5, -0.25, 0) rad/s, accelerometer (0, 9.81, 0)
//                     m/s². The log gets "sensors <pad> <gyro|accel> <0|1>" when one is turned on
//                     or off.
//   PADSHIM_SENSOR_RATE reports a second of each pad of PADSHIM_SENSORS, in the same order
//                     (default 200; the last rate holds for the pads after it); also the rate
//                     that SDL_GameControllerGetSensorDataRate states
//   PADSHIM_SENSOR_CLOCK "zero": the pads pass 0 as their time, as drivers without a pad clock do
//   PADSHIM_BUTTON_FIFO a named pipe (mkfifo) read in the programs of PADSHIM_DRIVE_IN: one line a
//                     button change, "<pad> <button> <0|1> <due ns>", applied by SDL's first update
//                     of the pad at or after the due moment of CLOCK_MONOTONIC_RAW (the performance
//                     counter; 0: at once); "<pad> clear" drops the pad's changes not yet due. The
//                     latency rig's emulator presses a button through it with the delay it
//                     injects, exact to the program's polling. Lines more than 0.5 s overdue (left
//                     from an earlier program) are dropped.
//   PADSHIM_HIDRAW_DENIED comma-separated names of pads (read at each attach) that show up as a
//                     DualSense SDL opened through evdev, as when the user may not read its
//                     /dev/hidraw node: SDL_GameControllerGetType answers SDL_CONTROLLER_TYPE_PS5
//                     and SDL_JoystickPath "/dev/input/event99", and the pad has no sensor

#include <dlfcn.h>

extern "C" {
using padshim_set_axis_fn = int (*)(int pad, int axis, int value);
using padshim_attach_fn = int (*)(const char* name, int gameController);
using padshim_detach_fn = int (*)(int pad);
using padshim_set_triggers_fn = int (*)(int pad, int left, int right);
using padshim_set_button_fn = int (*)(int pad, int button, int value);
using padshim_bounce_fn = int (*)(int pad, int button, int count);
using padshim_circle_fn = int (*)(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn, int ticks, int rate);
using padshim_model_fn = int (*)(int pad, int which, const char* model);
using padshim_push_fn = int (*)(int pad, int stick, double degrees, int ticks, int rate);
using padshim_release_fn = int (*)(int pad, int stick, double degrees, int holdMs);
using padshim_pull_fn = int (*)(int pad, int trigger, int ticks, int rate);
using padshim_updates_fn = int (*)(int pad);
}

namespace padshim {

template <typename Fn> Fn lookup(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// Raw axis value (-32768..32767) through the mailbox that SDL's update applies.
inline int setAxis(int pad, int axis, int value) {
    auto fn = lookup<padshim_set_axis_fn>("padshim_set_axis");
    return fn ? fn(pad, axis, value) : -1;
}
// Attaches one more pad; returns its shim index or -1.
inline int attach(const char* name, bool gameController = true) {
    auto fn = lookup<padshim_attach_fn>("padshim_attach");
    return fn ? fn(name, gameController ? 1 : 0) : -1;
}
inline int detach(int pad) {
    auto fn = lookup<padshim_detach_fn>("padshim_detach");
    return fn ? fn(pad) : -1;
}
// Trigger values as the controller API reports them (0..32767).
inline int setTriggers(int pad, int left, int right) {
    auto fn = lookup<padshim_set_triggers_fn>("padshim_set_triggers");
    return fn ? fn(pad, left, right) : -1;
}
// Turns a stick of `pad` (its raw axes xAxis and yAxis) along a circle of `radius` raw units, as the
// circle pattern does, on a thread of its own: `ticks` values (<= 0: until SDL quits) at `rate` per
// second, `ticksPerTurn` a turn. The log gets "circle_done" at the end. One circle at a time: -1
// while one runs.
inline int circle(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn, int ticks, int rate) {
    auto fn = lookup<padshim_circle_fn>("padshim_circle");
    return fn ? fn(pad, xAxis, yAxis, radius, ticksPerTurn, ticks, rate) : -1;
}
// Buttons. Every pad has 15 raw buttons; on a pad that SDL maps, raw button n is game-controller
// button n (A, B, X, Y, Back, Guide, Start, the stick clicks, the shoulders, the d-pad's up, down,
// left, right). SDL's virtual driver reports a button's state at the end of its update, so that a
// press and release in one update would be lost: the shim queues every change and applies at most
// one change per button in each update, in order. SDL then posts one event per change.
inline int setButton(int pad, int button, bool pressed) {
    auto fn = lookup<padshim_set_button_fn>("padshim_set_button");
    return fn ? fn(pad, button, pressed ? 1 : 0) : -1;
}
// A worn switch: press, then `count` × (release, press), queued at once, so they reach SDL in
// consecutive updates. A program that polls until no event is left sees them all within one pass,
// each stamped with its update's SDL_GetTicks, as a real bounce read in one pass would be.
inline int bounce(int pad, int button, int count) {
    auto fn = lookup<padshim_bounce_fn>("padshim_bounce");
    return fn ? fn(pad, button, count) : -1;
}
// The firmware of a pad's stick (0 left, 1 right) or trigger, as in PADSHIM_STICK_MODEL and
// PADSHIM_TRIGGER_MODEL ("" for none).
inline int stickModel(int pad, int stick, const char* model) {
    auto fn = lookup<padshim_model_fn>("padshim_stick_model");
    return fn ? fn(pad, stick, model) : -1;
}
inline int triggerModel(int pad, int trigger, const char* model) {
    auto fn = lookup<padshim_model_fn>("padshim_trigger_model");
    return fn ? fn(pad, trigger, model) : -1;
}
// The motions of PADSHIM_SCRIPT on a thread of their own, one at a time (-1 while one runs): a
// slow push out to the edge in `ticks` ticks and letting go, a hold at the edge for `holdMs` and
// letting go, a slow pull of a trigger in `ticks` ticks each way. At most `rate` ticks a second
// (releases: 100); each tick waits until SDL took the last values. The log gets the motion's
// times ("push_times" …, see PADSHIM_SCRIPT above), then "push_done", "release_done" or
// "pull_done", at the end.
inline int push(int pad, int stick, double degrees, int ticks, int rate) {
    auto fn = lookup<padshim_push_fn>("padshim_push");
    return fn ? fn(pad, stick, degrees, ticks, rate) : -1;
}
inline int release(int pad, int stick, double degrees, int holdMs) {
    auto fn = lookup<padshim_release_fn>("padshim_release");
    return fn ? fn(pad, stick, degrees, holdMs) : -1;
}
inline int pull(int pad, int trigger, int ticks, int rate) {
    auto fn = lookup<padshim_pull_fn>("padshim_pull");
    return fn ? fn(pad, trigger, ticks, rate) : -1;
}
// How often SDL has updated `pad` since it was attached (the pumps of the program that opened it).
inline int updates(int pad) {
    auto fn = lookup<padshim_updates_fn>("padshim_updates");
    return fn ? fn(pad) : -1;
}
inline bool loaded() {
    return lookup<padshim_set_axis_fn>("padshim_set_axis") != nullptr;
}

} // namespace padshim
