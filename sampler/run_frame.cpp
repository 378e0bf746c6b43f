#include "run_frame.h"

#include "pad_identity.h"
#include "process_priority.h"

#include <cstdio>
#include <string>

namespace stickprobe {

namespace {

// The identity of the device whose instance is `instance`, as the app computes it now, or
// `fallback` when SDL no longer lists that device.
std::string currentIdentity(SDL_JoystickID instance, const std::string& fallback) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
            return padid::identityForIndex(i);
    }
    return fallback;
}

void writeTagged(const char* tag, const std::string& identity) {
    writeLine((tag + identity).c_str());
}

} // namespace

bool RunFrame::start() {
    // The sampler has no window, so it must never lose events for lack of focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        diagnostic("fail|0", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

int RunFrame::openGameControllers(const char* pad) {
    if (SDL_NumJoysticks() == 0) {
        // A device found while SDL was starting may only be reported by the next pump.
        SDL_PumpEvents();
    }

    if (pad) {
        // The identity came from outside: it is echoed only in its cleaned form, so that it can
        // never end a line or forge a data line.
        const std::string wanted = padid::sanitize(pad);
        const int index = wanted == pad ? padid::indexForIdentity(wanted) : -1;
        if (index >= 0 && !SDL_IsGameController(index)) {
            // There, but SDL has no mapping for it: the same answer as when no device is usable.
            const char* name = SDL_JoystickNameForIndex(index);
            diagnostic("Not a game controller: ", name ? name : "(no name)");
            diagnostic("No game controller: ", "the named device cannot be opened as one");
            finish();
            return kExitNoGameController;
        }
        if (index < 0 || !open(index)) {
            writeTagged("nopad|", wanted);
            finish();
            return kExitNoPad;
        }
        measured_ = controllers_.front().instance;
        locked_ = true;
        writeTagged("pad|", controllers_.front().identity);
        takeBaselines();
        return 0;
    }

    openEach();
    if (!controllers_.empty()) {
        takeBaselines();
        return 0;
    }

    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices; ++i) {
        if (!SDL_IsGameController(i)) {
            const char* name = SDL_JoystickNameForIndex(i);
            diagnostic("Not a game controller: ", name ? name : "(no name)");
        }
    }
    const int code = devices > 0 ? kExitNoGameController : kExitNoDevice;
    diagnostic("No game controller: ",
               devices > 0 ? "none of the connected devices can be opened as one" : "no device is connected");
    finish();
    return code;
}

void RunFrame::openEach() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i))
            open(i);
    }
}

bool RunFrame::open(int deviceIndex) {
    Controller controller;
    controller.identity = padid::identityForIndex(deviceIndex);
    controller.handle = SDL_GameControllerOpen(deviceIndex);
    if (!controller.handle) {
        const std::string prefix = "Could not open gamecontroller " + std::to_string(deviceIndex) + ": ";
        diagnostic(prefix.c_str(), SDL_GetError());
        return false;
    }
    controller.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.handle));
    controllers_.push_back(std::move(controller));
    return true;
}

void RunFrame::takeBaselines() {
    SDL_PumpEvents();
    for (Controller& c : controllers_) {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            c.last[a] = SDL_GameControllerGetAxis(c.handle, static_cast<SDL_GameControllerAxis>(a));
    }
    // What this pump brought happened before the run: the initial values SDL posts when a pad is
    // opened and, from a pad that queues its reports, any that came before. Left in the queue, the
    // reports before the last one would count while the last one, now the baseline, would not.
    SDL_FlushEvent(SDL_CONTROLLERAXISMOTION);
    SDL_FlushEvent(SDL_JOYAXISMOTION);
}

const Sint16* RunFrame::measuredMotion(const SDL_ControllerAxisEvent& event, bool selected, Sint16& previous) {
    if (locked_ && event.which != measured_)
        return nullptr;
    if (event.axis >= SDL_CONTROLLER_AXIS_MAX)
        return nullptr;
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        Controller& c = controllers_[i];
        if (c.instance != event.which)
            continue;
        if (c.last[event.axis] == event.value)
            return nullptr;
        // When a pad is unplugged SDL first recentres its axes: those events are no report.
        if (!SDL_GameControllerGetAttached(c.handle))
            return nullptr;
        previous = c.last[event.axis];
        c.last[event.axis] = event.value;
        if (!locked_) {
            if (!selected)
                return nullptr;
            lockOnto(i);
        }
        return controllers_.front().last;
    }
    return nullptr;
}

int RunFrame::complete() {
    writeFloor();
    finish();
    writeExitMarker();
    return 0;
}

int RunFrame::quit(int code) {
    writeFloor();
    finish();
    return code;
}

bool RunFrame::measuredButton(SDL_JoystickID instance) {
    if (locked_)
        return instance == measured_;
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].instance == instance) {
            lockOnto(i);
            return true;
        }
    }
    return false;
}

void RunFrame::lockOnto(std::size_t index) {
    Controller chosen = std::move(controllers_[index]);
    // The others would only cost time in every pump from now on.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        if (i != index)
            SDL_GameControllerClose(controllers_[i].handle);
    }
    controllers_.clear();
    chosen.identity = currentIdentity(chosen.instance, chosen.identity);
    measured_ = chosen.instance;
    locked_ = true;
    writeTagged("pad|", chosen.identity);
    controllers_.push_back(std::move(chosen));
}

bool RunFrame::removed(SDL_JoystickID instance) {
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].instance != instance)
            continue;
        if (locked_ || controllers_.size() == 1) {
            writeTagged("gone|", controllers_[i].identity);
            return true;
        }
        SDL_GameControllerClose(controllers_[i].handle);
        controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
        return false;
    }
    return false;
}

void RunFrame::writeFloor() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const double usPerTick = 1e6 / static_cast<double>(frequency);
    const ProcessPriority priority = processPriority();
    char line[200];
    std::snprintf(line, sizeof line, "floor|%.3f|%.3f|%.3f|%llu|%s|%s", passes_.quantile(0.5) * usPerTick,
                  passes_.quantile(0.99) * usPerTick, static_cast<double>(passes_.max()) * usPerTick,
                  static_cast<unsigned long long>(frequency), priority.granted.c_str(), priority.asked.c_str());
    writeLine(line);
}

void RunFrame::finish() {
    if (!started_)
        return;
    for (const Controller& controller : controllers_)
        SDL_GameControllerClose(controller.handle);
    controllers_.clear();
    SDL_Quit();
    started_ = false;
}

} // namespace stickprobe
