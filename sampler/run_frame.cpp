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

void RunFrame::openGameControllers() {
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
