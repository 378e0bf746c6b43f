#include "run_frame.h"

#include <string>

namespace stickprobe {

bool RunFrame::start() {
    // The sampler has no window, so it must never lose events for lack of focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        diagnostic("fail|0", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

int RunFrame::openGameControllers() {
    openEach();
    if (SDL_NumJoysticks() == 0) {
        // A device found while SDL was starting may only be reported by the next pump.
        SDL_PumpEvents();
        openEach();
    }
    if (!controllers_.empty())
        return 0;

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
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            controllers_.push_back(controller);
        } else {
            const std::string prefix = "Could not open gamecontroller " + std::to_string(i) + ": ";
            diagnostic(prefix.c_str(), SDL_GetError());
        }
    }
}

void RunFrame::finish() {
    if (!started_)
        return;
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    controllers_.clear();
    SDL_Quit();
    started_ = false;
}

} // namespace stickprobe
