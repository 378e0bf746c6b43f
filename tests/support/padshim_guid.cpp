// padshim-guid: prints "<guid> <name>" for every joystick that SDL sees, one a line, with the GUID
// as SDL_JoystickGetGUIDString writes it. Run with the virtual-pad shim preloaded, it names the
// GUIDs of PADSHIM_PADS, for a test that gives a pad its own game-controller mapping through
// SDL_GAMECONTROLLERCONFIG before the program under test starts.
// With "--identity" it prints each joystick's pad identity instead (padid::identityForIndex, the
// name the app passes to the sampler with --pad).
#define SDL_MAIN_HANDLED
#include "pad_identity.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool identities = argc > 1 && std::strcmp(argv[1], "--identity") == 0;
    if (SDL_Init(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "padshim-guid: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (identities) {
            std::printf("%s\n", padid::identityForIndex(i).c_str());
            continue;
        }
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
        const char* name = SDL_JoystickNameForIndex(i);
        std::printf("%s %s\n", guid, name ? name : "");
    }
    SDL_Quit();
    return 0;
}
