#pragma once

#include <SDL.h>

#include <string>

namespace padid {

// A name for one connected pad that the app and the sampler, two processes with SDL each, compute
// alike, and that tells two pads of the same model apart: the pad's GUID, then its device path
// where the backend has one (evdev, HIDAPI, most Windows backends), or else "#" and its ordinal
// among the connected pads with the same GUID and no path, in SDL's device order. The ordinal can
// change when an earlier pad of the same model is unplugged, so the app computes identities
// afresh at every enumeration and follows its own choice by SDL instance id.
// The result never holds "|" or a control character: it travels as a command-line argument and
// comes back in the sampler's output lines.
inline std::string sanitize(std::string text) {
    for (char& c : text) {
        if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    }
    return text;
}

inline std::string guidText(int deviceIndex) {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    return guid;
}

inline std::string pathOf(int deviceIndex) {
    const char* path = SDL_JoystickPathForIndex(deviceIndex);
    return path ? std::string(path) : std::string();
}

// The identity of the device at `deviceIndex` (0 <= deviceIndex < SDL_NumJoysticks()).
inline std::string identityForIndex(int deviceIndex) {
    const std::string guid = guidText(deviceIndex);
    const std::string path = pathOf(deviceIndex);
    if (!path.empty())
        return sanitize(guid + "/" + path);
    int ordinal = 0;
    for (int i = 0; i < deviceIndex; ++i) {
        if (pathOf(i).empty() && guidText(i) == guid)
            ++ordinal;
    }
    return sanitize(guid + "/#" + std::to_string(ordinal));
}

// The device index of the connected device with `identity`, or -1.
inline int indexForIdentity(const std::string& identity) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (identityForIndex(i) == identity)
            return i;
    }
    return -1;
}

} // namespace padid
