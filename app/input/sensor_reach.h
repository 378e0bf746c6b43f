#pragma once

#include <SDL.h>

#include <string_view>

// Whether a pad has a motion sensor that SDL cannot reach. PlayStation 4 and 5 and Switch pads
// carry one, and SDL 2.26 reads it only through its HIDAPI drivers, which on Linux open the pad's
// /dev/hidraw node. Without read access there SDL falls back to the evdev device (a path under
// /dev/input/), which has no sensor. Elsewhere the path says nothing of the kind: false.
[[nodiscard]] inline bool sensorOutOfReach(int padType, bool hasSensor, std::string_view path) {
#ifdef __linux__
    if (hasSensor || !path.starts_with("/dev/input/"))
        return false;
    switch (padType) {
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return true;
    default:
        return false;
    }
#else
    (void)padType;
    (void)hasSensor;
    (void)path;
    return false;
#endif
}
