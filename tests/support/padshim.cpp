// Virtual game pads for any SDL2 program, without hardware.
//
// Preloaded into a program (or linked before SDL2), the shim interposes SDL_Init and
// SDL_InitSubSystem: once SDL's joystick subsystem is up it attaches virtual pads and starts a
// driver thread that plays a script or a periodic pattern of axis values. It interposes SDL_Quit
// and SDL_QuitSubSystem so that the driver never touches SDL while SDL frees the joysticks.
//
// The driver thread never calls into SDL's joystick code for axis values: SDL's joystick lock is
// contended by a busy-polling program, so the driver only leaves the next values with the pad
// (under the pad's own short lock, so that the axes of one report always arrive together), and the
// pad's Update callback — which SDL runs on the program's polling thread inside
// SDL_JoystickUpdate — applies them. Attach and detach are rare and go through SDL directly.
//
// By default a pad behaves as SDL's virtual pads do: an update reports only the last value of each
// axis, so the values of reports that came between two updates are lost. With PADSHIM_QUEUE=1 it
// behaves as a pad read through Linux's evdev: every report is kept, and an update that comes late
// posts the events of all of them, in order.
//
// See padshim.h for the environment variables.

#include "padshim.h"
#include "pad_model.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <errno.h>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kMaxPads = 256; // attached over a run; a pulled pad keeps its slot
constexpr int kAxes = 6;
constexpr int kButtons = 15;
constexpr int32_t kEmpty = INT32_MIN;
// Axis values a pad keeps for a program that does not update it (PADSHIM_QUEUE).
constexpr std::size_t kQueueLimit = 1 << 16;

struct TickRecord {
    int64_t ns;
    int32_t value;
    uint8_t pad;
    uint8_t axis;
    uint32_t update = 0; // applied values: the number of SDL's update of the pad that applied it
};

struct Pad {
    int index = -1;
    std::atomic<int> instance{-1};
    std::atomic<bool> polled{false}; // SDL has run this pad's update: a program opened it
    std::atomic<int64_t> polledNs{0}; // when SDL last ran it (a closed pad is no longer updated)
    uint32_t updates = 0;             // how often SDL ran it (on the program's polling thread)
    std::atomic<uint32_t> updatesSeen{0}; // the same, for other threads
    // Axis values set and not yet applied by SDL's update: the last one per axis (kEmpty for
    // none), or, with PADSHIM_QUEUE, every change in order. Both under axisMutex.
    std::mutex axisMutex;
    int32_t pending[kAxes];
    std::vector<std::pair<uint8_t, int32_t>> axisQueue;
    std::vector<std::pair<uint8_t, int32_t>> axisScratch; // the update's copy, kept for its capacity
    // SDL_GetTicks() of the update that last took axis values (under axisMutex): SDL stamps the
    // events of that update with the same millisecond, or the next one.
    uint32_t takenTicks = 0;
    // With PADSHIM_QUEUE: the value of each axis as the program last saw it (an event, or SDL's).
    int32_t posted[kAxes];
    // Button changes (button, 0/1) in order, waiting for SDL's update; see applyButtons.
    std::mutex buttonMutex;
    std::deque<std::pair<int, int>> buttonQueue;
    // Changes from PADSHIM_BUTTON_FIFO, each due at a moment of the performance counter.
    struct TimedButton {
        int64_t dueNs;
        int button;
        int value;
    };
    std::deque<TimedButton> timedButtons; // under buttonMutex, by due time
    // Motion sensors (PADSHIM_SENSORS): whether the pad has them, which are on (gyro,
    // accelerometer), and when the next reading is due.
    bool hasSensors = false;
    // PADSHIM_HIDRAW_DENIED: the pad shows up as a DualSense that SDL opened through evdev.
    bool hidrawDenied = false;
    std::atomic<bool> sensorOn[2] = {false, false};
    int sensorRate = 200;      // reports a second while a sensor is on
    bool sensorStamps = true;  // false: the driver passes 0 as the pad's time
    int64_t attachNs = 0;      // the pad's own clock starts here
    int64_t sensorNextNs = 0;  // the sensor thread's next report; 0 while every sensor is off
    // Reports the sensor thread made (their pad-clock stamps, µs), waiting for SDL's update.
    std::mutex sensorMutex;
    std::deque<uint64_t> sensorQueue;
    char name[64] = {};
    // The firmware of its sticks (left, right) and triggers (left, right) that the motions play
    // through (PADSHIM_STICK_MODEL, PADSHIM_TRIGGER_MODEL, padshim_stick_model …).
    padmodel::Stick sticks[2];
    padmodel::Trigger triggers[2];
};

struct Spec {
    std::string name;
    bool gameController = true;
};

using InitFn = int (*)(Uint32);
using QuitSubSystemFn = void (*)(Uint32);
using QuitFn = void (*)();

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The performance counter as SDL reads it on Linux (and the app's stamps): CLOCK_MONOTONIC_RAW.
int64_t counterNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void sleepUntil(int64_t ns) {
    timespec ts{};
    ts.tv_sec = ns / 1000000000;
    ts.tv_nsec = ns % 1000000000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() || !parts.empty())
        parts.push_back(current);
    return parts;
}

std::vector<Spec> parseSpecs(const char* text) {
    std::vector<Spec> specs;
    if (!text)
        return specs;
    for (const std::string& item : split(text, ',')) {
        if (item.empty())
            continue;
        Spec spec;
        const auto colon = item.rfind(':');
        if (colon != std::string::npos && item.substr(colon + 1) == "joy") {
            spec.name = item.substr(0, colon);
            spec.gameController = false;
        } else {
            spec.name = item;
        }
        specs.push_back(spec);
    }
    return specs;
}

long envLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// A trigger value as the controller API reports it (0..32767) to the raw axis value that
// produces it: the controller API maps raw -32768..32767 onto 0..32767 with rounding that
// 2t - 32768 does not invert.
int32_t triggerRaw(int value) {
    if (value <= 0)
        return -32768;
    if (value >= 32767)
        return 32767;
    return static_cast<int32_t>(std::ceil(value * 65535.0 / 32767.0)) - 32768;
}

// Tick k of a circle of `radius` raw units around the centre, `ticksPerTurn` ticks a turn,
// anticlockwise as seen by the user (SDL's raw Y grows downwards). Rounded to raw values; with
// fewer than about 100 000 ticks a turn at least one axis changes on every tick.
std::pair<int32_t, int32_t> circlePoint(long k, long ticksPerTurn, long radius) {
    const double a = 2.0 * std::numbers::pi * static_cast<double>(k % ticksPerTurn) / static_cast<double>(ticksPerTurn);
    return {static_cast<int32_t>(std::lround(radius * std::cos(a))),
            static_cast<int32_t>(std::lround(-radius * std::sin(a)))};
}

struct Circle {
    int pad = 0;
    int xAxis = 0;
    int yAxis = 1;
    long radius = 30000;
    long ticksPerTurn = 1000;
    long ticks = 0; // <= 0: until SDL quits
    long rate = 1000;
};

// A hand moving one stick or trigger of a pad through its model (see padshim.h): a slow push out
// to the edge and letting go, a hold at the edge and letting go, or a slow pull of a trigger.
struct Motion {
    enum Kind { push, release, pull } kind = push;
    int pad = 0;
    int which = 0; // 0 left, 1 right
    double degrees = 0;
    long ticks = 160;
    long rate = 100;
    long holdMs = 300;
};

// "L:<model>;R:<model>" of PADSHIM_STICK_MODEL / PADSHIM_TRIGGER_MODEL: the text for side `which`.
std::string sideSpec(const char* text, int which) {
    if (!text)
        return {};
    for (const std::string& part : split(text, ';')) {
        if (part.size() >= 2 && part[1] == ':' && part[0] == (which == 0 ? 'L' : 'R'))
            return part.substr(2);
    }
    return {};
}

// PADSHIM_DROPOUT "<out>/<every>" (ms): the pad makes no report during the first <out> ms of
// every <every> ms of its schedule, as a pad whose link drops out now and then.
struct Dropout {
    int64_t outNs = 0;
    int64_t everyNs = 0;

    static Dropout fromEnvironment() {
        Dropout d;
        const char* text = std::getenv("PADSHIM_DROPOUT");
        double out = 0, every = 0;
        if (text && std::sscanf(text, "%lf/%lf", &out, &every) == 2 && out > 0 && every > out) {
            d.outNs = static_cast<int64_t>(out * 1e6);
            d.everyNs = static_cast<int64_t>(every * 1e6);
        }
        return d;
    }
    // Whether the tick due `sinceFirstNs` after the schedule's first one falls into a dropout.
    [[nodiscard]] bool skips(int64_t sinceFirstNs) const {
        return everyNs > 0 && sinceFirstNs % everyNs < outNs;
    }
};

class Shim {
public:
    Shim() {
        real_init = reinterpret_cast<InitFn>(dlsym(RTLD_NEXT, "SDL_Init"));
        real_init_subsystem = reinterpret_cast<InitFn>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
        real_quit_subsystem = reinterpret_cast<QuitSubSystemFn>(dlsym(RTLD_NEXT, "SDL_QuitSubSystem"));
        real_quit = reinterpret_cast<QuitFn>(dlsym(RTLD_NEXT, "SDL_Quit"));
    }

    // A circle never calls into SDL: at exit it is simply stopped.
    ~Shim() {
        stop_ = true;
        if (circle_.joinable())
            circle_.join();
        if (motion_.joinable())
            motion_.join();
        if (unplug_.joinable())
            unplug_.join();
        if (sensors_.joinable())
            sensors_.join();
    }

    InitFn real_init = nullptr;
    InitFn real_init_subsystem = nullptr;
    QuitSubSystemFn real_quit_subsystem = nullptr;
    QuitFn real_quit = nullptr;

    void afterInit() {
        std::lock_guard lock(mutex_);
        if (active_ || !(SDL_WasInit(SDL_INIT_JOYSTICK) & SDL_INIT_JOYSTICK))
            return;
        active_ = true;
        stop_ = false;
        queue_ = envLong("PADSHIM_QUEUE", 0) != 0;
        padCount_ = 0;
        lateSpecs_ = parseSpecs(std::getenv("PADSHIM_LATE"));
        nextLate_ = 0;
        openLog();
        openTickLog();

        const char* pads = std::getenv("PADSHIM_PADS");
        const std::vector<Spec> specs = pads ? parseSpecs(pads) : std::vector<Spec>{{"Virtual Pad", true}};
        startNs_ = nowNs();
        for (const Spec& spec : specs)
            attachLocked(spec);

        if ((std::getenv("PADSHIM_SCRIPT") || envLong("PADSHIM_RATE", 0) > 0) && drivesInThisProgram())
            driver_ = std::thread([this] { drive(); });
        // A pad pulled out is gone for every program at once, whatever the program drives.
        if (const char* file = std::getenv("PADSHIM_UNPLUG_FILE"); file && *file)
            unplug_ = std::thread([this, path = std::string(file)] { unplugWhenThere(path); });
        // A pad's sensor reports whatever the program does with its sticks.
        if (const char* sensors = std::getenv("PADSHIM_SENSORS"); sensors && *sensors)
            sensors_ = std::thread([this] { makeSensorReports(); });
        if (const char* fifo = std::getenv("PADSHIM_BUTTON_FIFO"); fifo && *fifo && drivesInThisProgram())
            buttonFifo_ = std::thread([this, path = std::string(fifo)] { readButtonFifo(path); });
    }

    // Runs SDL's quit call with the shim's lock held: the driver thread calls into SDL only under
    // that lock, so it is never inside SDL while the joysticks are freed. SDL counts subsystem
    // references; only when the joystick subsystem is really down are the pads gone and the driver
    // stopped. A later SDL start attaches a fresh set.
    template <typename Quit> void quitAround(Quit&& realQuit) {
        {
            std::lock_guard lock(mutex_);
            realQuit();
            if (!active_ || (SDL_WasInit(SDL_INIT_JOYSTICK) & SDL_INIT_JOYSTICK))
                return;
            active_ = false;
            stop_ = true;
            for (int i = 0; i < padCount_; ++i) {
                pads_[i].instance = -1;
                pads_[i].polled = false;
            }
        }
        stopDriver();
        std::lock_guard lock(mutex_);
        dumpTickLog();
        std::lock_guard logLock(logMutex_);
        if (log_) {
            std::fclose(log_);
            log_ = nullptr;
        }
    }

    int attachPublic(const Spec& spec) {
        std::lock_guard lock(mutex_);
        return active_ ? attachLocked(spec) : -1;
    }

    int detachPublic(int pad) {
        std::lock_guard lock(mutex_);
        if (!active_ || pad < 0 || pad >= padCount_)
            return -1;
        const int instance = pads_[pad].instance;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                pads_[pad].instance = -1;
                const int rc = SDL_JoystickDetachVirtual(i);
                writeLog("detach %d\n", pad);
                return rc;
            }
        }
        return -1;
    }

    // How often SDL has updated the pad since it was attached: the pumps of the program.
    int updates(int pad) {
        if (pad < 0 || pad >= padCount_)
            return -1;
        return static_cast<int>(pads_[pad].updatesSeen.load(std::memory_order_relaxed));
    }

    int setAxis(int pad, int axis, int value) {
        const int axes[1] = {axis};
        const int32_t values[1] = {value};
        return setAxes(pad, axes, values, 1);
    }

    // The values of one report: `count` axes that change together, applied by one update of SDL.
    int setAxes(int pad, const int* axes, const int32_t* values, int count) {
        if (pad < 0 || pad >= padCount_)
            return -1;
        for (int i = 0; i < count; ++i)
            if (axes[i] < 0 || axes[i] >= kAxes)
                return -1;
        Pad& p = pads_[pad];
        // Stamped before the values are handed over: SDL's update may apply them at once.
        const int64_t now = nowNs();
        {
            std::lock_guard lock(p.axisMutex);
            for (int i = 0; i < count; ++i) {
                if (!queue_) {
                    p.pending[axes[i]] = values[i];
                    continue;
                }
                // A pad nobody reads keeps only its newest reports, as evdev's buffer does.
                if (p.axisQueue.size() >= kQueueLimit)
                    p.axisQueue.erase(p.axisQueue.begin(), p.axisQueue.begin() + kQueueLimit / 2);
                p.axisQueue.emplace_back(static_cast<uint8_t>(axes[i]), values[i]);
            }
        }
        for (int i = 0; i < count; ++i)
            if (setLog_.capacity() > setLog_.size())
                setLog_.push_back({now, values[i], static_cast<uint8_t>(pad), static_cast<uint8_t>(axes[i])});
        return 0;
    }

    int setTriggers(int pad, int left, int right) {
        if (pad < 0 || pad >= padCount_)
            return -1;
        const int axes[2] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        const int32_t values[2] = {triggerRaw(left), triggerRaw(right)};
        Pad& p = pads_[pad];
        std::lock_guard lock(p.axisMutex);
        for (int i = 0; i < 2; ++i) {
            if (queue_)
                p.axisQueue.emplace_back(static_cast<uint8_t>(axes[i]), values[i]);
            else
                p.pending[axes[i]] = values[i];
        }
        return 0;
    }

    // Turns a stick of a pad along a circle on a thread of its own; one circle at a time.
    int startCircle(const Circle& circle) {
        std::lock_guard lock(mutex_);
        if (!active_ || circle.pad < 0 || circle.pad >= padCount_ || circle.ticksPerTurn < 2 || circle.rate < 1)
            return -1;
        if (circleRunning_)
            return -1;
        if (circle_.joinable())
            circle_.join();
        circleRunning_ = true;
        circle_ = std::thread([this, circle] {
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            runCircle(circle, nowNs());
            circleRunning_ = false;
        });
        return 0;
    }

    // Moves a stick or trigger through its model on a thread of its own; one motion at a time.
    int startMotion(const Motion& motion) {
        std::lock_guard lock(mutex_);
        if (!active_ || motion.pad < 0 || motion.pad >= padCount_ || motion.which < 0 || motion.which > 1 ||
            motion.ticks < 2 || motion.rate < 1 || motionRunning_)
            return -1;
        if (motion_.joinable())
            motion_.join();
        motionRunning_ = true;
        motion_ = std::thread([this, motion] {
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            runMotion(motion);
            motionRunning_ = false;
        });
        return 0;
    }

    int setStickModel(int pad, int which, const char* text) {
        if (pad < 0 || pad >= padCount_ || which < 0 || which > 1)
            return -1;
        pads_[pad].sticks[which] = padmodel::parseStick(text ? text : "");
        return 0;
    }

    int setTriggerModel(int pad, int which, const char* text) {
        if (pad < 0 || pad >= padCount_ || which < 0 || which > 1)
            return -1;
        pads_[pad].triggers[which] = padmodel::parseTrigger(text ? text : "");
        return 0;
    }

    // Runs on the program's polling thread with SDL's joystick lock held.
    void update(Pad& pad) {
        ++pad.updates;
        pad.updatesSeen.store(pad.updates, std::memory_order_relaxed);
        if (!pad.polled.exchange(true, std::memory_order_relaxed))
            writeLog("polled %d\n", pad.index);
        pad.polledNs.store(nowNs(), std::memory_order_relaxed);
        takeDueButtons(pad);
        applyButtons(pad);
        pushSensorReadings(pad);
        applyAxes(pad);
    }

    // SDL's virtual driver posts, after this update, one event for each axis whose value changed:
    // the last value set. With PADSHIM_QUEUE every earlier value of this update is posted here
    // first, as the events evdev would have queued, so that the program sees each report in order.
    void applyAxes(Pad& pad) {
        int32_t last[kAxes];
        std::vector<std::pair<uint8_t, int32_t>>& changes = pad.axisScratch;
        changes.clear();
        {
            std::lock_guard lock(pad.axisMutex);
            bool any = !pad.axisQueue.empty();
            for (int axis = 0; axis < kAxes; ++axis) {
                last[axis] = pad.pending[axis];
                pad.pending[axis] = kEmpty;
                any = any || last[axis] != kEmpty;
            }
            changes.swap(pad.axisQueue);
            if (any)
                pad.takenTicks = SDL_GetTicks();
        }
        if (changes.empty() && std::all_of(last, last + kAxes, [](int32_t v) { return v == kEmpty; }))
            return;
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instance);
        if (!joystick)
            return;
        if (!changes.empty()) {
            std::size_t lastAt[kAxes];
            std::fill(lastAt, lastAt + kAxes, changes.size());
            for (std::size_t i = 0; i < changes.size(); ++i)
                lastAt[changes[i].first] = i;
            for (std::size_t i = 0; i < changes.size(); ++i) {
                const auto [axis, value] = changes[i];
                if (i == lastAt[axis]) {
                    last[axis] = value;
                    continue;
                }
                if (value == pad.posted[axis])
                    continue; // an unchanged value is no event, on evdev as in SDL
                postAxisEvent(pad, axis, value);
            }
        }
        for (int axis = 0; axis < kAxes; ++axis) {
            if (last[axis] == kEmpty)
                continue;
            // SDL drops a value equal to the one it holds; the events posted above do not change
            // what it holds, so such a value is posted here.
            if (queue_ && last[axis] != pad.posted[axis] && last[axis] == SDL_JoystickGetAxis(joystick, axis))
                postAxisEvent(pad, axis, last[axis]);
            SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(last[axis]));
            pad.posted[axis] = last[axis];
            if (applyLog_.capacity() > applyLog_.size())
                applyLog_.push_back(
                    {nowNs(), last[axis], static_cast<uint8_t>(pad.index), static_cast<uint8_t>(axis), pad.updates});
        }
    }

    // A joystick axis event; SDL's game-controller layer, which watches them, posts the matching
    // controller event before it, as it does for SDL's own.
    void postAxisEvent(Pad& pad, int axis, int32_t value) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = pad.instance;
        e.jaxis.axis = static_cast<Uint8>(axis);
        e.jaxis.value = static_cast<Sint16>(value);
        SDL_PushEvent(&e);
        pad.posted[axis] = value;
        if (applyLog_.capacity() > applyLog_.size())
            applyLog_.push_back(
                {nowNs(), value, static_cast<uint8_t>(pad.index), static_cast<uint8_t>(axis), pad.updates});
    }

    // Queues button changes of a pad for SDL's update (see applyButtons).
    int queueButtons(int pad, const std::vector<std::pair<int, int>>& changes) {
        if (pad < 0 || pad >= padCount_)
            return -1;
        for (const auto& [button, value] : changes)
            if (button < 0 || button >= kButtons)
                return -1;
        std::lock_guard lock(pads_[pad].buttonMutex);
        for (const auto& change : changes)
            pads_[pad].buttonQueue.push_back(change);
        return 0;
    }

    // A press of `button` that bounces `count` times: press, then `count` × (release, press), all
    // queued at once, so that they reach SDL in consecutive updates (within one pass of a program
    // that polls its events until none is left), as a worn switch delivers them.
    int bounce(int pad, int button, int count) {
        std::vector<std::pair<int, int>> changes{{button, 1}};
        for (int i = 0; i < count; ++i) {
            changes.emplace_back(button, 0);
            changes.emplace_back(button, 1);
        }
        return queueButtons(pad, changes);
    }

    // Runs inside SDL's update. SDL's virtual driver reports a button's value as it is at the end
    // of the update, so two changes of one button in one update would merge into none: each update
    // applies queued changes in order up to the second change of any one button, which waits for
    // the next update. SDL posts one button event per change, stamped with its update's time.
    void applyButtons(Pad& pad) {
        std::lock_guard lock(pad.buttonMutex);
        if (pad.buttonQueue.empty())
            return;
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.instance);
        if (!joystick)
            return;
        std::uint32_t changed = 0;
        while (!pad.buttonQueue.empty()) {
            const auto [button, value] = pad.buttonQueue.front();
            if (changed & (1U << button))
                break;
            changed |= 1U << button;
            pad.buttonQueue.pop_front();
            SDL_JoystickSetVirtualButton(joystick, button, static_cast<Uint8>(value));
        }
    }

    // SDL 2.26's virtual pads have no sensors: for a pad of PADSHIM_SENSORS the shim answers SDL's
    // sensor calls itself. While a sensor is on, the sensor thread makes the pad's reports on
    // their schedule (makeSensorReports), each stamped with the pad's own clock; SDL's next update
    // of the pad posts them, one SDL_CONTROLLERSENSORUPDATE per report and enabled sensor, as
    // SDL's HIDAPI drivers do with the reports they read.
    static constexpr int kSensorRate = 200;
    static constexpr float kGyro[3] = {0.5F, -0.25F, 0.0F}; // rad/s
    static constexpr float kAccel[3] = {0.0F, 9.81F, 0.0F}; // m/s²

    void pushSensorReadings(Pad& pad) {
        std::deque<uint64_t> reports;
        {
            std::lock_guard lock(pad.sensorMutex);
            reports.swap(pad.sensorQueue);
        }
        for (const uint64_t stamp : reports) {
            for (int s = 0; s < 2; ++s) {
                if (!pad.sensorOn[s])
                    continue;
                SDL_Event e;
                SDL_zero(e);
                e.type = SDL_CONTROLLERSENSORUPDATE;
                e.csensor.which = pad.instance;
                e.csensor.sensor = s == 0 ? SDL_SENSOR_GYRO : SDL_SENSOR_ACCEL;
                for (int i = 0; i < 3; ++i)
                    e.csensor.data[i] = s == 0 ? kGyro[i] : kAccel[i];
                e.csensor.timestamp_us = pad.sensorStamps ? stamp : 0;
                SDL_PushEvent(&e);
            }
        }
    }

    // The sensor thread: every pad whose sensor is on makes a report at each multiple of its
    // period since it was attached (its own crystal), stamped in µs of that clock. A late wake-up
    // makes the reports that are due at once, with their scheduled stamps, as a pad's reports wait
    // in a buffer on the way.
    void makeSensorReports() {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        while (!stop_) {
            const int64_t now = nowNs();
            int64_t wake = now + 2000000;
            const int count = padCount_;
            for (int i = 0; i < count; ++i) {
                Pad& pad = pads_[i];
                if (!pad.hasSensors || pad.instance < 0 || !(pad.sensorOn[0] || pad.sensorOn[1])) {
                    pad.sensorNextNs = 0;
                    continue;
                }
                const int64_t period = 1000000000 / std::max(1, pad.sensorRate);
                if (pad.sensorNextNs == 0)
                    pad.sensorNextNs = pad.attachNs + ((now - pad.attachNs) / period + 1) * period;
                {
                    std::lock_guard lock(pad.sensorMutex);
                    for (; pad.sensorNextNs <= now; pad.sensorNextNs += period) {
                        if (pad.sensorQueue.size() < 100000)
                            pad.sensorQueue.push_back(static_cast<uint64_t>((pad.sensorNextNs - pad.attachNs) / 1000));
                    }
                }
                wake = std::min(wake, pad.sensorNextNs);
            }
            sleepUntil(wake);
        }
    }

    // The shim's pad behind a game controller, if it has sensors.
    Pad* sensorPad(SDL_GameController* controller) {
        SDL_Joystick* joystick = controller ? SDL_GameControllerGetJoystick(controller) : nullptr;
        if (!joystick)
            return nullptr;
        const int instance = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < padCount_; ++i)
            if (pads_[i].instance == instance && pads_[i].hasSensors)
                return &pads_[i];
        return nullptr;
    }

    // The shim's pad behind a joystick, if it stands for a DualSense without hidraw access.
    Pad* deniedPad(SDL_Joystick* joystick) {
        if (!joystick)
            return nullptr;
        const int instance = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < padCount_; ++i)
            if (pads_[i].instance == instance && pads_[i].hidrawDenied)
                return &pads_[i];
        return nullptr;
    }

    void setSensor(Pad& pad, SDL_SensorType type, bool on) {
        const int s = type == SDL_SENSOR_GYRO ? 0 : 1;
        if (pad.sensorOn[s].exchange(on) != on)
            writeLog("sensors %d %s %d\n", pad.index, s == 0 ? "gyro" : "accel", on ? 1 : 0);
    }

    // PADSHIM_BUTTON_FIFO: a named pipe through which another program (the latency rig's
    // emulator) presses a pad's buttons, one line a change, "<pad> <button> <0|1> <due ns>", the due
    // time on the performance counter (CLOCK_MONOTONIC_RAW; 0: at once). SDL's next update of the
    // pad at or after that moment applies it, so that the change reaches the program as if the pad
    // had reported it then, however late this thread read the line. "<pad> clear" drops the
    // pad's changes not yet due. A line more than half a second overdue is left over from an
    // earlier program and is dropped.
    void readButtonFifo(const std::string& path) {
        // Read and write: the pipe then never reads as closed while no writer holds it.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "padshim: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
            return;
        }
        std::string pending;
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            pending.append(chunk, std::size_t(n));
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                int pad = 0, button = 0, value = 0;
                long long due = 0;
                char word[16] = {};
                if (std::sscanf(line.c_str(), "%d %15s", &pad, word) == 2 && std::strcmp(word, "clear") == 0 &&
                    pad >= 0 && pad < padCount_) {
                    std::lock_guard lock(pads_[pad].buttonMutex);
                    pads_[pad].timedButtons.clear();
                    continue;
                }
                if (std::sscanf(line.c_str(), "%d %d %d %lld", &pad, &button, &value, &due) != 4 || pad < 0 ||
                    pad >= padCount_ || button < 0 || button >= kButtons) {
                    std::fprintf(stderr, "padshim: bad button line '%s'\n", line.c_str());
                    continue;
                }
                if (due != 0 && due < counterNs() - 500000000)
                    continue;
                Pad& target = pads_[pad];
                std::lock_guard lock(target.buttonMutex);
                auto at = target.timedButtons.end();
                while (at != target.timedButtons.begin() && std::prev(at)->dueNs > due)
                    --at;
                target.timedButtons.insert(at, {due, button, value ? 1 : 0});
            }
        }
        ::close(fd);
    }

    // Inside SDL's update: the timed changes now due join the pad's queue.
    void takeDueButtons(Pad& pad) {
        std::lock_guard lock(pad.buttonMutex);
        if (pad.timedButtons.empty())
            return;
        const int64_t now = counterNs();
        while (!pad.timedButtons.empty() && pad.timedButtons.front().dueNs <= now) {
            const Pad::TimedButton b = pad.timedButtons.front();
            pad.timedButtons.pop_front();
            pad.buttonQueue.emplace_back(b.button, b.value);
        }
    }

    static bool axesPending(Pad& pad) {
        std::lock_guard lock(pad.axisMutex);
        return !pad.axisQueue.empty() || std::any_of(pad.pending, pad.pending + kAxes, [](int32_t v) { return v != kEmpty; });
    }

    static bool buttonsPending(Pad& pad) {
        std::lock_guard lock(pad.buttonMutex);
        return !pad.buttonQueue.empty();
    }

    void rumble(const Pad& pad, const char* what, unsigned a, unsigned b) {
        std::lock_guard lock(logMutex_);
        if (log_) {
            std::fprintf(log_, "%s %d %u %u\n", what, pad.index, a, b);
            std::fflush(log_);
        }
    }

private:
    int attachLocked(const Spec& spec) {
        if (padCount_ >= kMaxPads)
            return -1;
        Pad& pad = pads_[padCount_];
        pad.index = padCount_;
        pad.polled = false;
        pad.updates = 0;
        pad.updatesSeen = 0;
        pad.hasSensors = false;
        pad.sensorRate = kSensorRate;
        const std::vector<std::string> sensorPads = split(std::getenv("PADSHIM_SENSORS") ? std::getenv("PADSHIM_SENSORS") : "", ',');
        const std::vector<std::string> sensorRates = split(std::getenv("PADSHIM_SENSOR_RATE") ? std::getenv("PADSHIM_SENSOR_RATE") : "", ',');
        for (std::size_t k = 0; k < sensorPads.size(); ++k) {
            if (sensorPads[k].empty() || std::atoi(sensorPads[k].c_str()) != padCount_)
                continue;
            pad.hasSensors = true;
            if (!sensorRates.empty() && std::atoi(sensorRates[std::min(k, sensorRates.size() - 1)].c_str()) > 0)
                pad.sensorRate = std::atoi(sensorRates[std::min(k, sensorRates.size() - 1)].c_str());
        }
        pad.hidrawDenied = false;
        for (const std::string& name : split(std::getenv("PADSHIM_HIDRAW_DENIED") ? std::getenv("PADSHIM_HIDRAW_DENIED") : "", ','))
            pad.hidrawDenied = pad.hidrawDenied || (!name.empty() && name == spec.name);
        const char* clock = std::getenv("PADSHIM_SENSOR_CLOCK");
        pad.sensorStamps = !(clock && std::string(clock) == "zero");
        pad.attachNs = nowNs();
        pad.sensorOn[0] = pad.sensorOn[1] = false;
        pad.sensorNextNs = 0;
        {
            std::lock_guard sensorLock(pad.sensorMutex);
            pad.sensorQueue.clear();
        }
        std::snprintf(pad.name, sizeof pad.name, "%s", spec.name.c_str());
        for (int side = 0; side < 2; ++side) {
            pad.sticks[side] = padmodel::parseStick(sideSpec(std::getenv("PADSHIM_STICK_MODEL"), side));
            pad.triggers[side] = padmodel::parseTrigger(sideSpec(std::getenv("PADSHIM_TRIGGER_MODEL"), side));
        }
        {
            std::lock_guard axisLock(pad.axisMutex);
            std::fill(pad.pending, pad.pending + kAxes, kEmpty);
            pad.axisQueue.clear();
            std::fill(pad.posted, pad.posted + kAxes, 0);
        }

        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = spec.gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = kAxes;
        desc.nbuttons = kButtons;
        desc.vendor_id = 0x1209;
        desc.product_id = static_cast<Uint16>(0x7000 + padCount_);
        desc.name = pad.name;
        desc.userdata = &pad;
        desc.Update = [](void* userdata) { instance().update(*static_cast<Pad*>(userdata)); };
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            instance().rumble(*static_cast<Pad*>(userdata), "rumble", low, high);
            return 0;
        };
        desc.RumbleTriggers = [](void* userdata, Uint16 left, Uint16 right) {
            instance().rumble(*static_cast<Pad*>(userdata), "rumble_triggers", left, right);
            return 0;
        };
        const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex < 0) {
            std::fprintf(stderr, "padshim: attach failed: %s\n", SDL_GetError());
            return -1;
        }
        pad.instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        ++padCount_;

        // Where the sticks rest: applied by the first update, before a program reads the pad.
        for (const std::string& item : split(std::getenv("PADSHIM_REST") ? std::getenv("PADSHIM_REST") : "", ',')) {
            int axis = 0, value = 0;
            if (std::sscanf(item.c_str(), "%d=%d", &axis, &value) == 2)
                setAxis(pad.index, axis, value);
        }
        const auto triggers = split(std::getenv("PADSHIM_TRIGGERS") ? std::getenv("PADSHIM_TRIGGERS") : "", ',');
        if (triggers.size() == 2)
            setTriggers(pad.index, std::atoi(triggers[0].c_str()), std::atoi(triggers[1].c_str()));
        writeLog("attach %d %d %s\n", pad.index, pad.instance.load(), pad.name);
        return pad.index;
    }

    // PADSHIM_DRIVE_IN names the programs whose pads move (comma-separated, by the name they were
    // started with); in every other program the same pads are attached but sit still.
    static bool drivesInThisProgram() {
        const char* only = std::getenv("PADSHIM_DRIVE_IN");
        if (!only || !*only)
            return true;
        for (const std::string& name : split(only, ','))
            if (name == program_invocation_short_name)
                return true;
        return false;
    }

    void stopDriver() {
        stop_ = true;
        if (driver_.joinable() && driver_.get_id() != std::this_thread::get_id())
            driver_.join();
        if (unplug_.joinable() && unplug_.get_id() != std::this_thread::get_id())
            unplug_.join();
        if (circle_.joinable() && circle_.get_id() != std::this_thread::get_id())
            circle_.join();
        if (motion_.joinable() && motion_.get_id() != std::this_thread::get_id())
            motion_.join();
        if (sensors_.joinable() && sensors_.get_id() != std::this_thread::get_id())
            sensors_.join();
        if (buttonFifo_.joinable() && buttonFifo_.get_id() != std::this_thread::get_id())
            buttonFifo_.join();
    }

    // Detaches pad PADSHIM_UNPLUG_PAD (default 0) once `path` exists.
    void unplugWhenThere(const std::string& path) {
        const int pad = static_cast<int>(envLong("PADSHIM_UNPLUG_PAD", 0));
        while (!stop_) {
            if (access(path.c_str(), F_OK) == 0) {
                detachPublic(pad);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void runCircle(const Circle& c, int64_t first) {
        const double period = 1e9 / static_cast<double>(c.rate);
        for (long k = 0; c.ticks <= 0 || k < c.ticks; ++k) {
            if (!waitUntil(first + static_cast<int64_t>(std::llround(k * period))))
                return;
            const auto [x, y] = circlePoint(k, c.ticksPerTurn, c.radius);
            const int axes[2] = {c.xAxis, c.yAxis};
            const int32_t values[2] = {x, y};
            setAxes(c.pad, axes, values, 2);
        }
        writeLog("circle_done\n");
    }

    // The hand's moves, one tick at a time: each tick waits until SDL's update has taken the last
    // values (so that a program polling at its own pace sees every value the model gives) and for
    // the tick's time at `rate` a second. At the end the log gets "<kind>_times" with SDL's
    // millisecond at which each value of the motion was taken, in order (0: not taken), and
    // "<kind>_done". A machine that stalls stretches the motion; these are the times it really had.
    void runMotion(const Motion& m) {
        Pad& pad = pads_[m.pad];
        const double period = 1e9 / static_cast<double>(m.rate);
        int64_t next = nowNs();
        std::string times;
        const auto tick = [&](int64_t atLeastNs) {
            if (!waitTaken(pad))
                return false;
            {
                std::lock_guard lock(pad.axisMutex);
                const bool taken = pad.axisQueue.empty() &&
                                   std::all_of(pad.pending, pad.pending + kAxes, [](int32_t v) { return v == kEmpty; });
                times += ' ' + std::to_string(taken ? pad.takenTicks : 0U);
            }
            next = std::max(next + static_cast<int64_t>(std::llround(period)), nowNs());
            next = std::max(next, atLeastNs);
            return waitUntil(next);
        };
        const int xAxis = m.which == 0 ? 0 : 2;
        const int yAxis = xAxis + 1;
        const double a = m.degrees * std::numbers::pi / 180.0;
        const auto stickAt = [&](double h) {
            const auto [x, y] = padmodel::output(pad.sticks[m.which], h * std::cos(a), h * std::sin(a));
            // Both axes of the stick in one report.
            const int axes[2] = {xAxis, yAxis};
            const int32_t values[2] = {x, y};
            setAxes(m.pad, axes, values, 2);
        };
        // Let go from the edge: the stick's swings, each held for its time.
        const auto letGo = [&] {
            for (double swing : padmodel::snapback(pad.sticks[m.which])) {
                stickAt(swing);
                if (!tick(nowNs() + int64_t{pad.sticks[m.which].snapMs} * 1000000))
                    return false;
            }
            return true;
        };
        const char* name = "push_done\n";
        switch (m.kind) {
        case Motion::push:
            for (long k = 1; k <= m.ticks; ++k) {
                stickAt(static_cast<double>(k) / static_cast<double>(m.ticks));
                if (!tick(0))
                    return;
            }
            if (!letGo())
                return;
            break;
        case Motion::release:
            name = "release_done\n";
            stickAt(1.0);
            if (!tick(nowNs() + m.holdMs * 1000000) || !letGo())
                return;
            break;
        case Motion::pull: {
            name = "pull_done\n";
            const int axis = m.which == 0 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // Up in `ticks` ticks and down again half a tick off, so that between them the pull
            // passes every level of a trigger of up to 2 × ticks levels.
            const double n = static_cast<double>(m.ticks);
            for (long k = 0; k <= 2 * m.ticks + 1; ++k) {
                const double up = static_cast<double>(k) / n;
                const double down = (static_cast<double>(2 * m.ticks - k) + 0.5) / n;
                const double t = k <= m.ticks ? up : k <= 2 * m.ticks ? down : 0.0;
                setAxis(m.pad, axis, triggerRaw(padmodel::reading(pad.triggers[m.which], t)));
                if (!tick(0))
                    return;
            }
            break;
        }
        }
        std::string kind(name, std::strlen(name) - std::strlen("_done\n"));
        writeLog("%s_times%s\n", kind.c_str(), times.c_str());
        writeLog(name);
    }

    // True once SDL's update has taken every value set on `pad` (at once for a pad that no
    // program updates, and within a second); false when SDL is going down.
    bool waitTaken(Pad& pad) {
        const int64_t limit = nowNs() + 1000000000;
        for (;;) {
            const bool pending = pad.polled.load(std::memory_order_relaxed) &&
                                 nowNs() - pad.polledNs.load(std::memory_order_relaxed) <= 150000000 &&
                                 axesPending(pad);
            if (!pending || nowNs() > limit)
                return !stop_;
            if (!waitUntil(nowNs() + 200000))
                return false;
        }
    }

    // Waits until the absolute time, returning false as soon as SDL is going down.
    bool waitUntil(int64_t ns) {
        for (;;) {
            if (stop_)
                return false;
            const int64_t left = ns - nowNs();
            if (left <= 0)
                return true;
            sleepUntil(left > 20000000 ? nowNs() + 20000000 : ns);
        }
    }

    void drive() {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        if (const char* script = std::getenv("PADSHIM_SCRIPT"))
            runScript(script);
        else
            runPeriodic();
    }

    // True once every value handed to an opened pad has been taken by SDL's update
    // (at most a second). A pad that nobody opened never takes its values and is not waited for,
    // nor is one that SDL has not updated for 150 ms: the program closed it.
    bool waitApplied() {
        const int64_t limit = nowNs() + 1000000000;
        for (;;) {
            bool pending = false;
            for (int p = 0; p < padCount_; ++p) {
                if (!pads_[p].polled.load(std::memory_order_relaxed) ||
                    nowNs() - pads_[p].polledNs.load(std::memory_order_relaxed) > 150000000)
                    continue;
                pending = pending || axesPending(pads_[p]);
                pending = pending || buttonsPending(pads_[p]);
            }
            if (!pending || nowNs() > limit)
                return !stop_;
            if (!waitUntil(nowNs() + 200000))
                return false;
        }
    }

    // A script waits relative to the moment its previous values were applied, so a program that
    // stalls for a while still sees every scripted value as an event of its own, spaced at least
    // as far apart as the script says.
    void runScript(const std::string& script) {
        for (std::string step : split(script, ';')) {
            while (!step.empty() && step.front() == ' ')
                step.erase(step.begin());
            if (step.empty())
                continue;
            if (step[0] == 'w') {
                if (!waitApplied() || !waitUntil(nowNs() + std::strtoll(step.c_str() + 1, nullptr, 10) * 1000000))
                    return;
                continue;
            }
            if (step == "attach") {
                std::lock_guard lock(mutex_);
                if (active_ && nextLate_ < lateSpecs_.size())
                    attachLocked(lateSpecs_[nextLate_++]);
            } else if (step.rfind("detach", 0) == 0) {
                detachPublic(std::atoi(step.c_str() + 6));
            } else if (step.rfind("go:", 0) == 0) {
                // Waits until the file exists: a test driving the program from outside says when.
                while (access(step.c_str() + 3, F_OK) != 0)
                    if (!waitUntil(nowNs() + 10000000))
                        return;
            } else if (step.front() == '[') {
                runReportStep(step);
            } else if (step.find(".b") != std::string::npos) {
                runButtonStep(step);
            } else if (step.find(".push") != std::string::npos || step.find(".release") != std::string::npos ||
                       step.find(".pull") != std::string::npos) {
                if (!runMotionStep(step))
                    return;
            } else {
                int pad = 0, axis = 0, value = 0;
                if (std::sscanf(step.c_str(), "%d.%d=%d", &pad, &axis, &value) == 3)
                    setAxis(pad, axis, value);
                else
                    std::fprintf(stderr, "padshim: bad script step '%s'\n", step.c_str());
            }
        }
        writeLog("script_done\n");
    }

    // "<pad>.push<L|R>@<degrees>", "<pad>.release<L|R>@<degrees>", "<pad>.pull<L|R>": a motion,
    // played to its end before the script goes on (PADSHIM_MOTION_TICKS, PADSHIM_MOTION_RATE).
    // False when SDL went down meanwhile.
    bool runMotionStep(const std::string& step) {
        Motion m;
        char kind[16] = {};
        char side = 0;
        double degrees = 0;
        const int got = std::sscanf(step.c_str(), "%d.%15[a-z]%c@%lf", &m.pad, kind, &side, &degrees);
        const std::string k = kind;
        if (got < 3 || (side != 'L' && side != 'R') || (k != "push" && k != "release" && k != "pull") ||
            (k != "pull" && got < 4) || m.pad < 0 || m.pad >= padCount_) {
            std::fprintf(stderr, "padshim: bad script step '%s'\n", step.c_str());
            return true;
        }
        m.kind = k == "push" ? Motion::push : k == "release" ? Motion::release : Motion::pull;
        m.which = side == 'L' ? 0 : 1;
        m.degrees = degrees;
        m.ticks = std::max(2L, envLong("PADSHIM_MOTION_TICKS", 160));
        m.rate = std::max(1L, envLong("PADSHIM_MOTION_RATE", 100));
        runMotion(m);
        return !stop_;
    }

    // "[<pad>.<axis>=<v> <pad>.<axis>=<v> …]": values of one pad set at once, in order, so that
    // they reach the program in one update: one report when each axis comes once, several reports
    // bunched in one pump when an axis comes again (PADSHIM_QUEUE).
    void runReportStep(const std::string& step) {
        const std::size_t close = step.find(']');
        std::vector<int> axes;
        std::vector<int32_t> values;
        int pad = -1;
        for (const std::string& item : split(step.substr(1, close == std::string::npos ? std::string::npos : close - 1), ' ')) {
            if (item.empty())
                continue;
            int p = 0, axis = 0, value = 0;
            if (std::sscanf(item.c_str(), "%d.%d=%d", &p, &axis, &value) != 3 || (pad >= 0 && p != pad)) {
                std::fprintf(stderr, "padshim: bad script step '%s'\n", step.c_str());
                return;
            }
            pad = p;
            axes.push_back(axis);
            values.push_back(value);
        }
        if (pad < 0 || close == std::string::npos ||
            setAxes(pad, axes.data(), values.data(), static_cast<int>(axes.size())) != 0)
            std::fprintf(stderr, "padshim: bad script step '%s'\n", step.c_str());
    }

    // "<pad>.b<n>=<0|1>" releases or presses a button; "<pad>.b<n>^<k>" presses it with k bounces.
    void runButtonStep(const std::string& step) {
        int pad = 0, button = 0, value = 0;
        char op = 0;
        if (std::sscanf(step.c_str(), "%d.b%d%c%d", &pad, &button, &op, &value) == 4 && (op == '=' || op == '^')) {
            if ((op == '=' ? queueButtons(pad, {{button, value != 0 ? 1 : 0}}) : bounce(pad, button, value)) == 0)
                return;
        }
        std::fprintf(stderr, "padshim: bad script step '%s'\n", step.c_str());
    }

    void runPeriodic() {
        const long rate = envLong("PADSHIM_RATE", 1000);
        const long ticks = envLong("PADSHIM_TICKS", -1);
        const long step = envLong("PADSHIM_STEP", 7);
        const bool circle = std::getenv("PADSHIM_PATTERN") && std::string(std::getenv("PADSHIM_PATTERN")) == "circle";
        const char* axesText = std::getenv("PADSHIM_AXES");
        std::vector<int> axes;
        for (const std::string& a : split(axesText ? axesText : (circle ? "0,1" : "0"), ','))
            axes.push_back(std::atoi(a.c_str()));
        int64_t first = startNs_ + envLong("PADSHIM_START_MS", 100) * 1000000;
        if (const char* go = std::getenv("PADSHIM_GO_FILE"); go && *go) {
            while (access(go, F_OK) != 0) {
                if (!waitUntil(nowNs() + 10000000))
                    return;
            }
            first = std::max(first, nowNs());
        }
        if (circle) {
            Circle c;
            c.xAxis = axes.empty() ? 0 : axes[0];
            c.yAxis = axes.size() < 2 ? 1 : axes[1];
            c.radius = envLong("PADSHIM_RADIUS", 30000);
            c.ticksPerTurn = std::max(2L, envLong("PADSHIM_TURN_TICKS", rate));
            c.ticks = ticks;
            c.rate = std::max(1L, rate);
            runCircle(c, first);
            return;
        }
        // One schedule per rate in PADSHIM_RATE: pad j ticks at its own rate, its first tick j/n of
        // its period after the first pad's (n rates), so that pads at the same rate interleave evenly.
        struct Schedule {
            int pad;
            double period;
            int64_t first;
            long k = 0;
        };
        std::vector<Schedule> schedules;
        const auto rates = split(std::getenv("PADSHIM_RATE") ? std::getenv("PADSHIM_RATE") : "1000", ',');
        for (std::size_t j = 0; j < rates.size() && static_cast<int>(j) < padCount_; ++j) {
            const long r = std::max(1L, std::strtol(rates[j].c_str(), nullptr, 10));
            const double period = 1e9 / static_cast<double>(r);
            schedules.push_back({static_cast<int>(j), period,
                                 first + static_cast<int64_t>(std::llround(period * static_cast<double>(j) /
                                                                           static_cast<double>(rates.size())))});
        }
        const auto due = [](const Schedule& s) { return s.first + static_cast<int64_t>(std::llround(s.k * s.period)); };
        const Dropout dropout = Dropout::fromEnvironment();
        std::vector<int32_t> values(axes.size());
        for (;;) {
            Schedule* next = nullptr;
            for (Schedule& s : schedules) {
                if (ticks >= 0 && s.k >= ticks)
                    continue;
                if (!next || due(s) < due(*next))
                    next = &s;
            }
            if (!next)
                break;
            if (dropout.skips(due(*next) - next->first)) {
                ++next->k;
                continue;
            }
            if (!waitUntil(due(*next)))
                return;
            const int32_t value = static_cast<int32_t>((next->k * step) % 60001) - 30000;
            std::fill(values.begin(), values.end(), value);
            setAxes(next->pad, axes.data(), values.data(), static_cast<int>(axes.size()));
            ++next->k;
        }
        writeLog("script_done\n");
    }

    void openLog() {
        const char* path = std::getenv("PADSHIM_LOG");
        std::lock_guard lock(logMutex_);
        if (path && *path && !log_)
            log_ = std::fopen(path, "a");
    }

    void openTickLog() {
        setLog_.clear();
        applyLog_.clear();
        if (const char* path = std::getenv("PADSHIM_TICKLOG"); path && *path) {
            setLog_.reserve(1 << 20);
            applyLog_.reserve(1 << 20);
        } else {
            setLog_.shrink_to_fit();
            applyLog_.shrink_to_fit();
        }
    }

    void dumpTickLog() {
        const char* path = std::getenv("PADSHIM_TICKLOG");
        if (!path || !*path)
            return;
        if (FILE* f = std::fopen(path, "w")) {
            for (const TickRecord& r : setLog_)
                std::fprintf(f, "set %lld %d %d %d\n", static_cast<long long>(r.ns), r.pad, r.axis, r.value);
            for (const TickRecord& r : applyLog_)
                std::fprintf(f, "apply %lld %d %d %d %u\n", static_cast<long long>(r.ns), r.pad, r.axis, r.value,
                             r.update);
            std::fclose(f);
        }
    }

    template <typename... Args> void writeLog(const char* format, Args... args) {
        std::lock_guard lock(logMutex_);
        if (log_) {
            std::fprintf(log_, format, args...);
            std::fflush(log_);
        }
    }

public:
    static Shim& instance() {
        static Shim shim;
        return shim;
    }

private:
    std::recursive_mutex mutex_;
    std::mutex logMutex_;
    bool active_ = false;
    std::atomic<bool> stop_{false};
    Pad pads_[kMaxPads];
    std::atomic<int> padCount_{0};
    std::vector<Spec> lateSpecs_;
    std::size_t nextLate_ = 0;
    int64_t startNs_ = 0;
    std::thread driver_;
    std::thread circle_;
    std::thread motion_;
    std::thread unplug_;
    std::thread sensors_;
    std::thread buttonFifo_;
    std::atomic<bool> circleRunning_{false};
    std::atomic<bool> motionRunning_{false};
    // PADSHIM_QUEUE: every report of a pad reaches the program (see applyAxes).
    bool queue_ = false;
    FILE* log_ = nullptr;
    // Written by one thread each (the driver or a test thread / the polling thread); read only
    // after the driver has stopped.
    std::vector<TickRecord> setLog_;
    std::vector<TickRecord> applyLog_;
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SDL_Init(Uint32 flags) {
    Shim& shim = Shim::instance();
    if (const char* failure = std::getenv("PADSHIM_INIT_FAILS"); failure && *failure)
        return SDL_SetError("%s", failure);
    const int rc = shim.real_init(flags);
    if (rc == 0)
        shim.afterInit();
    return rc;
}

__attribute__((visibility("default"))) int SDL_InitSubSystem(Uint32 flags) {
    Shim& shim = Shim::instance();
    const int rc = shim.real_init_subsystem(flags);
    if (rc == 0)
        shim.afterInit();
    return rc;
}

__attribute__((visibility("default"))) void SDL_QuitSubSystem(Uint32 flags) {
    Shim& shim = Shim::instance();
    shim.quitAround([&] { shim.real_quit_subsystem(flags); });
}

__attribute__((visibility("default"))) void SDL_Quit(void) {
    Shim& shim = Shim::instance();
    shim.quitAround([&] { shim.real_quit(); });
}

__attribute__((visibility("default"))) const char* SDL_JoystickPath(SDL_Joystick* joystick) {
    using Fn = const char* (*)(SDL_Joystick*);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_JoystickPath"));
    if (Shim::instance().deniedPad(joystick))
        return "/dev/input/event99";
    return real(joystick);
}

__attribute__((visibility("default"))) SDL_GameControllerType SDL_GameControllerGetType(SDL_GameController* gc) {
    using Fn = SDL_GameControllerType (*)(SDL_GameController*);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GameControllerGetType"));
    if (Shim::instance().deniedPad(gc ? SDL_GameControllerGetJoystick(gc) : nullptr))
        return SDL_CONTROLLER_TYPE_PS5;
    return real(gc);
}

__attribute__((visibility("default"))) SDL_bool SDL_GameControllerHasSensor(SDL_GameController* gc, SDL_SensorType type) {
    using Fn = SDL_bool (*)(SDL_GameController*, SDL_SensorType);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GameControllerHasSensor"));
    if (Shim::instance().sensorPad(gc))
        return type == SDL_SENSOR_GYRO || type == SDL_SENSOR_ACCEL ? SDL_TRUE : SDL_FALSE;
    return real(gc, type);
}

__attribute__((visibility("default"))) int SDL_GameControllerSetSensorEnabled(SDL_GameController* gc, SDL_SensorType type,
                                                                              SDL_bool enabled) {
    using Fn = int (*)(SDL_GameController*, SDL_SensorType, SDL_bool);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GameControllerSetSensorEnabled"));
    Shim& shim = Shim::instance();
    if (Pad* pad = shim.sensorPad(gc)) {
        if (type != SDL_SENSOR_GYRO && type != SDL_SENSOR_ACCEL)
            return -1;
        shim.setSensor(*pad, type, enabled == SDL_TRUE);
        return 0;
    }
    return real(gc, type, enabled);
}

__attribute__((visibility("default"))) float SDL_GameControllerGetSensorDataRate(SDL_GameController* gc,
                                                                                 SDL_SensorType type) {
    using Fn = float (*)(SDL_GameController*, SDL_SensorType);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GameControllerGetSensorDataRate"));
    if (Shim::instance().sensorPad(gc))
        return type == SDL_SENSOR_GYRO || type == SDL_SENSOR_ACCEL ? float(Shim::instance().sensorPad(gc)->sensorRate) : 0.0F;
    return real(gc, type);
}

__attribute__((visibility("default"))) int padshim_updates(int pad) {
    return Shim::instance().updates(pad);
}

__attribute__((visibility("default"))) int padshim_set_axis(int pad, int axis, int value) {
    return Shim::instance().setAxis(pad, axis, value);
}

__attribute__((visibility("default"))) int padshim_attach(const char* name, int gameController) {
    return Shim::instance().attachPublic({name ? name : "Virtual Pad", gameController != 0});
}

__attribute__((visibility("default"))) int padshim_detach(int pad) {
    return Shim::instance().detachPublic(pad);
}

__attribute__((visibility("default"))) int padshim_set_triggers(int pad, int left, int right) {
    return Shim::instance().setTriggers(pad, left, right);
}

__attribute__((visibility("default"))) int padshim_set_button(int pad, int button, int value) {
    return Shim::instance().queueButtons(pad, {{button, value != 0 ? 1 : 0}});
}

__attribute__((visibility("default"))) int padshim_bounce(int pad, int button, int count) {
    return Shim::instance().bounce(pad, button, count);
}

__attribute__((visibility("default"))) int padshim_stick_model(int pad, int stick, const char* model) {
    return Shim::instance().setStickModel(pad, stick, model);
}

__attribute__((visibility("default"))) int padshim_trigger_model(int pad, int trigger, const char* model) {
    return Shim::instance().setTriggerModel(pad, trigger, model);
}

__attribute__((visibility("default"))) int padshim_push(int pad, int stick, double degrees, int ticks, int rate) {
    Motion m;
    m.kind = Motion::push;
    m.pad = pad;
    m.which = stick;
    m.degrees = degrees;
    m.ticks = ticks;
    m.rate = rate;
    return Shim::instance().startMotion(m);
}

__attribute__((visibility("default"))) int padshim_release(int pad, int stick, double degrees, int holdMs) {
    Motion m;
    m.kind = Motion::release;
    m.pad = pad;
    m.which = stick;
    m.degrees = degrees;
    m.holdMs = holdMs;
    return Shim::instance().startMotion(m);
}

__attribute__((visibility("default"))) int padshim_pull(int pad, int trigger, int ticks, int rate) {
    Motion m;
    m.kind = Motion::pull;
    m.pad = pad;
    m.which = trigger;
    m.ticks = ticks;
    m.rate = rate;
    return Shim::instance().startMotion(m);
}

__attribute__((visibility("default"))) int padshim_circle(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn,
                                                          int ticks, int rate) {
    Circle c;
    c.pad = pad;
    c.xAxis = xAxis;
    c.yAxis = yAxis;
    c.radius = radius;
    c.ticksPerTurn = ticksPerTurn;
    c.ticks = ticks;
    c.rate = rate;
    return Shim::instance().startCircle(c);
}

} // extern "C"
