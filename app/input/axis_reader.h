#pragma once

#include <SDL.h>

// Reads a controller's axes in the snapshot's ranges. A device that SDL maps as a game controller
// is read through its mapping, so every layout (the kernel's axis order on Linux, XInput's on
// Windows, a user's SDL_GAMECONTROLLERCONFIG) gives the same sticks and triggers; a device
// without a mapping is read by its joystick axis numbers. Used on the input worker's thread only.
class AxisReader {
public:
    AxisReader(SDL_Joystick* joystick, SDL_GameController* controller)
        : m_joystick(joystick), m_controller(controller) {}

    // A stick axis, -32768..32767 (Y grows downwards).
    [[nodiscard]] int stick(SDL_GameControllerAxis axis, int joystickAxis) const;
    // A trigger, 0 (at rest) .. 65535 (fully pulled).
    [[nodiscard]] int trigger(SDL_GameControllerAxis axis, int joystickAxis) const;

    // A trigger as the game-controller interface reports it (0..32767) in the snapshot's range.
    // The controller interface halves the resolution of the raw axis, so two or three raw values
    // give the same reading. Of those, the one that is a multiple of 257 is chosen where there is
    // one: an XInput trigger reports its byte as byte × 257 − 32768, so such a pad gives exactly the
    // raw value + 32768 of the joystick interface. Otherwise the smallest of them.
    [[nodiscard]] static int triggerFromController(int value);

private:
    SDL_Joystick* m_joystick;
    SDL_GameController* m_controller;
};
