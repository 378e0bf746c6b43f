#pragma once

#include "output.h"

#include <SDL.h>
#include <vector>

namespace stickprobe {

// What both measuring modes share: SDL start-up, opening every game controller, the busy
// event loop, and the end of a run.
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

    // Opens every device that SDL recognises as a game controller. Devices attached later are
    // never opened. Returns 0 when at least one is open; otherwise writes why on standard error,
    // quits SDL and returns kExitNoDevice or kExitNoGameController: without a controller no
    // event would ever come, and the run would poll a core until it is killed.
    [[nodiscard]] int openGameControllers();

    // Polls without ever sleeping. Each axis-motion event goes to mode.handle(), which returns
    // true once the run has its full count. Returns the exit code: 0 both for a complete run
    // (after "exit|0") and for SDL's quit event (without it).
    template <typename Mode> int eventLoop(Mode& mode) {
        SDL_Event event;
        for (;;) {
            if (!SDL_PollEvent(&event))
                continue;
            if (event.type == SDL_QUIT) {
                finish();
                return 0;
            }
            if (event.type == SDL_CONTROLLERAXISMOTION && mode.handle(event.caxis)) {
                finish();
                writeExitMarker();
                return 0;
            }
        }
    }

private:
    // Closes the controllers in the order they were opened and quits SDL.
    void finish();
    void openEach();

    std::vector<SDL_GameController*> controllers_;
    bool started_ = false;
};

} // namespace stickprobe
