#pragma once

#include "output.h"
#include "pass_histogram.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace stickprobe {

// What the measuring modes share: SDL start-up, opening the game controllers, choosing the one
// pad that is measured, the busy event loop with its own timing (the measuring floor), and the
// end of a run.
//
// The loop pumps SDL itself and then drains the queue, so that a mode sees which events came with
// one pump: the events of one report of a pad (its X and its Y) always come together, and a pump
// after a stall of the sampler can bring several reports at once (Linux's evdev and SDL's HIDAPI
// drivers post every report the device queued meanwhile; SDL's virtual pads and XInput only the
// last state). A mode is a class with:
//   bool selects(int axis)            the axes whose movement makes a pad the measured one
//   void take(const SDL_ControllerAxisEvent&, Sint16 previous, const Sint16* axes)
//                                     every movement of the measured pad, of any axis, in order:
//                                     the axis's value before it, and every axis's value as the
//                                     events so far have set it (SDL_CONTROLLER_AXIS_MAX values)
//   void takeSensor(const SDL_ControllerSensorEvent&)   (optional) the measured pad's sensor events
//   void takeButton(const SDL_ControllerButtonEvent&, uint64_t pumped)
//                                     (optional) the measured pad's button changes (the first pad
//                                     to change one becomes the measured one), with the counter
//                                     read right after the pump that brought them
//   bool endPump(uint64_t pumped)     the queue is drained; `pumped` is the counter read right
//                                     after the pump. Writes the pump's lines; true once the run
//                                     has its full count.
class RunFrame {
public:
    RunFrame() = default;
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;
    ~RunFrame() { finish(); }

    // SDL_Init with the game-controller subsystem (and so joysticks and events) alone: the sampler
    // has no window, and the video subsystem would open a display connection and poll it on every
    // pump. On failure writes "fail|0" and SDL's error.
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

    // Pumps and drains without ever sleeping and times every pass. An axis event goes to the mode
    // only when it comes from the measured pad (or locks onto it: a movement of an axis the mode
    // selects) and really moves its axis.
    // Returns the exit code: 0 both for a complete run (after "exit|0") and for SDL's quit event
    // (without it), kExitPadGone after "gone|<identity>". The "floor|…" line comes before each.
    template <typename Mode> int eventLoop(Mode& mode) {
        SDL_Event events[kDrainBatch];
        uint64_t passStart = SDL_GetPerformanceCounter();
        for (;;) {
            SDL_PumpEvents();
            const uint64_t pumped = SDL_GetPerformanceCounter();
            passes_.record(pumped - passStart);
            passStart = pumped;
            int n = 0;
            do {
                n = SDL_PeepEvents(events, kDrainBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                for (int i = 0; i < n; ++i) {
                    const SDL_Event& event = events[i];
                    switch (event.type) {
                    case SDL_QUIT:
                        // What came with this pump before the quit still counts.
                        return mode.endPump(pumped) ? complete() : quit(0);
                    case SDL_CONTROLLERDEVICEREMOVED:
                        if (removed(event.cdevice.which))
                            return mode.endPump(pumped) ? complete() : quit(kExitPadGone);
                        break;
                    case SDL_CONTROLLERSENSORUPDATE:
                        if constexpr (requires { mode.takeSensor(event.csensor); }) {
                            if (locked_ && event.csensor.which == measured_)
                                mode.takeSensor(event.csensor);
                        }
                        break;
                    case SDL_CONTROLLERBUTTONDOWN:
                    case SDL_CONTROLLERBUTTONUP:
                        if constexpr (requires { mode.takeButton(event.cbutton, pumped); }) {
                            if (measuredButton(event.cbutton.which))
                                mode.takeButton(event.cbutton, pumped);
                        }
                        break;
                    case SDL_CONTROLLERAXISMOTION: {
                        Sint16 previous = 0;
                        if (const Sint16* axes = measuredMotion(event.caxis, mode.selects(event.caxis.axis), previous))
                            mode.take(event.caxis, previous, axes);
                        break;
                    }
                    default:
                        break;
                    }
                }
            } while (n == kDrainBatch);
            if (mode.endPump(pumped))
                return complete();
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
    static constexpr int kDrainBatch = 64;

    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID instance = -1;
        std::string identity;
        // Each axis's value as the events so far have set it, from where it stood when the pad
        // was opened: an event that repeats it (the initial-value events SDL posts when a pad is
        // opened) is no movement.
        Sint16 last[SDL_CONTROLLER_AXIS_MAX] = {};
    };

    // Closes the controllers in the order they were opened and quits SDL.
    void finish();
    void openEach();
    bool open(int deviceIndex);
    // Reads every open controller's axes after one pump and drops the axis events of that pump:
    // the run's movements are measured from there.
    void takeBaselines();
    // The axis values of the measured pad when the event comes from it and changes its axis (and
    // `previous` the value before), else null. While no pad is measured yet every pad's values are
    // followed, and the first movement of a `selected` axis makes its pad the measured one
    // ("pad|…") and closes the others.
    const Sint16* measuredMotion(const SDL_ControllerAxisEvent& event, bool selected, Sint16& previous);
    // The same for a button change: from the measured pad, or the first pad to change one.
    bool measuredButton(SDL_JoystickID instance);
    // The run has its count: "floor|…", SDL closed, "exit|0".
    int complete();
    // The run ends before its count with `code`: "floor|…", SDL closed.
    int quit(int code);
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
