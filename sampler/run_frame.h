#pragma once

#include "output.h"
#include "pass_histogram.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace stickprobe {

// What both measuring modes share: SDL start-up, opening the game controllers, choosing the one
// pad that is measured, the busy event loop with its own timing (the measuring floor), and the
// end of a run.
class RunFrame {
public:
    RunFrame() = default;
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;
    ~RunFrame() { finish(); }

    // SDL_Init with video and game controller; on failure writes "fail|0" and SDL's error.
    [[nodiscard]] bool start();

    // Exit codes of a run that has nothing to sample, so that the app can tell the user why.
    static constexpr int kExitNoDevice = 2;         // no joystick of any kind is connected
    static constexpr int kExitNoGameController = 3; // joysticks are, but none opens as a game controller
    static constexpr int kExitNoPad = 4;            // the pad named with --pad is not connected
    static constexpr int kExitPadGone = 5;          // the measured pad was unplugged during the run
    static constexpr int kExitNoSensor = 6;         // sensor mode: the measured pad has no motion sensor

    // With `pad` null: opens every device that SDL recognises as a game controller; the first one
    // whose selected axis moves becomes the measured pad. With `pad` set: opens only the pad with
    // that identity and writes "pad|<identity>", or writes "nopad|<identity>", quits SDL and
    // returns kExitNoPad when it is not connected or is no game controller. Devices attached later
    // are never opened. Returns 0 when a controller is open; otherwise writes why on standard
    // error, quits SDL and returns kExitNoDevice or kExitNoGameController: without a controller no
    // event would ever come, and the run would poll a core until it is killed.
    [[nodiscard]] int openGameControllers(const char* pad);

    // Polls without ever sleeping and times every pass. An axis-motion event goes to the mode
    // only when mode.selects(axis), when it comes from the measured pad (or locks onto it) and
    // when it really moves the axis. mode.handle() returns true once the run has its full count.
    // Returns the exit code: 0 both for a complete run (after "exit|0") and for SDL's quit event
    // (without it), kExitPadGone after "gone|<identity>". The "floor|…" line comes before each.
    template <typename Mode> int eventLoop(Mode& mode) {
        SDL_Event event;
        uint64_t passStart = SDL_GetPerformanceCounter();
        for (;;) {
            const uint64_t now = SDL_GetPerformanceCounter();
            passes_.record(now - passStart);
            passStart = now;
            if (!SDL_PollEvent(&event))
                continue;
            switch (event.type) {
            case SDL_QUIT:
                writeFloor();
                finish();
                return 0;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (removed(event.cdevice.which)) {
                    writeFloor();
                    finish();
                    return kExitPadGone;
                }
                break;
            case SDL_CONTROLLERSENSORUPDATE:
                if constexpr (requires { mode.handleSensor(event.csensor); }) {
                    if (locked_ && event.csensor.which == measured_ && mode.handleSensor(event.csensor)) {
                        writeFloor();
                        finish();
                        writeExitMarker();
                        return 0;
                    }
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if constexpr (requires { mode.handleButton(event.cbutton); }) {
                    if (measuredButton(event.cbutton.which) && mode.handleButton(event.cbutton)) {
                        writeFloor();
                        finish();
                        writeExitMarker();
                        return 0;
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (mode.selects(event.caxis.axis) && measuredMotion(event.caxis) && mode.handle(event.caxis)) {
                    writeFloor();
                    finish();
                    writeExitMarker();
                    return 0;
                }
                break;
            default:
                break;
            }
        }
    }

    // The open controllers: all of them until one is measured, then that one alone (index 0).
    [[nodiscard]] std::size_t controllerCount() const { return controllers_.size(); }
    [[nodiscard]] SDL_GameController* controller(std::size_t i) const { return controllers_.at(i).handle; }
    [[nodiscard]] std::string identity(std::size_t i) const {
        return i < controllers_.size() ? controllers_[i].identity : std::string();
    }
    [[nodiscard]] bool locked() const { return locked_; }
    // Makes open controller `i` the measured pad ("pad|…") and closes the others.
    void measure(std::size_t i) { lockOnto(i); }

private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID instance = -1;
        std::string identity;
        // The last value seen for each axis: an event that repeats it (the initial-value events
        // SDL posts when a pad is opened) is no movement.
        Sint16 last[SDL_CONTROLLER_AXIS_MAX] = {};
    };

    // Closes the controllers in the order they were opened and quits SDL.
    void finish();
    void openEach();
    bool open(int deviceIndex);
    // Reads every open controller's axes after one pump, so that the initial-value events now in
    // the queue are recognised as no movement.
    void takeBaselines();
    // True when the event comes from the measured pad and changes its axis. The first such event
    // of any pad, while none is measured yet, makes that pad the measured one ("pad|…") and closes
    // the others.
    bool measuredMotion(const SDL_ControllerAxisEvent& event);
    // The same for a button change: from the measured pad, or the first pad to press one.
    bool measuredButton(SDL_JoystickID instance);
    // True when the run must end with "gone|…": the measured pad, or the last open one while none
    // is measured yet, was unplugged. Another pad that goes is closed and forgotten.
    bool removed(SDL_JoystickID instance);
    void lockOnto(std::size_t index);
    void writeFloor();

    std::vector<Controller> controllers_;
    bool started_ = false;
    bool locked_ = false;
    SDL_JoystickID measured_ = -1;
    PassHistogram passes_;
};

} // namespace stickprobe
