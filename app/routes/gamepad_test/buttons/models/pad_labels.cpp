/*
 * Turns an SDL controller type and a button number into the text and position a user finds on that
 * pad. The functions are plain switches that keep no state, so they can be called in any order.
 * Button labels, trigger labels and face positions start from the family that familyOf gives;
 * buttonLabel also looks at the exact type where models of one family differ. A value without a
 * case gets a fallback instead of an error: the generic family, an empty string or notFace.
 */
#include "pad_labels.h"

#include <SDL.h>

namespace padlabels {

// A type without a case here is generic, which gives it the letters A, B, X, Y and the triggers LT
// and RT. Luna, Stadia and Shield go that way although typeName knows them, so a new type may need
// a case in both switches.
Family familyOf(int padType) {
    switch (padType) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return Family::xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return Family::playstation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return Family::nintendo;
    default:
        return Family::generic;
    }
}

QString typeName(int padType) {
    switch (padType) {
    case SDL_CONTROLLER_TYPE_XBOX360:
        return QStringLiteral("Xbox 360");
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return QStringLiteral("Xbox One / Series");
    case SDL_CONTROLLER_TYPE_PS3:
        return QStringLiteral("PlayStation 3");
    case SDL_CONTROLLER_TYPE_PS4:
        return QStringLiteral("PlayStation 4");
    case SDL_CONTROLLER_TYPE_PS5:
        return QStringLiteral("PlayStation 5");
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        return QStringLiteral("Switch Pro");
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        return QStringLiteral("Joy-Con (L)");
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        return QStringLiteral("Joy-Con (R)");
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return QStringLiteral("Joy-Con (L/R)");
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA:
        return QStringLiteral("Amazon Luna");
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
        return QStringLiteral("Google Stadia");
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD:
        return QStringLiteral("NVIDIA Shield");
    default:
        return {};
    }
}

QString triggerLabel(int padType, bool right) {
    switch (familyOf(padType)) {
    case Family::playstation:
        return right ? QStringLiteral("R2") : QStringLiteral("L2");
    case Family::nintendo:
        return right ? QStringLiteral("ZR") : QStringLiteral("ZL");
    // Xbox and generic pads share these labels.
    default:
        return right ? QStringLiteral("RT") : QStringLiteral("LT");
    }
}

// SDL_CONTROLLER_BUTTON_B gives south on a Switch Pro and east on an Xbox pad. The swap fits SDL's
// default of reporting Nintendo buttons by label; with that hint turned off, SDL reports by
// position and the swap would misplace all four.
FacePosition facePosition(int padType, int button) {
    const bool nintendo = familyOf(padType) == Family::nintendo;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return nintendo ? east : south;
    case SDL_CONTROLLER_BUTTON_B:
        return nintendo ? south : east;
    case SDL_CONTROLLER_BUTTON_X:
        return nintendo ? north : west;
    case SDL_CONTROLLER_BUTTON_Y:
        return nintendo ? west : north;
    default:
        return notFace;
    }
}

QString buttonLabel(int padType, int button) {
    const Family family = familyOf(padType);
    const bool ps = family == Family::playstation;
    const bool nin = family == Family::nintendo;
    // The Xbox family is not fine enough for the middle buttons: a 360 has Back and Start where an
    // Xbox One pad has View and Menu.
    const bool xboxOne = padType == SDL_CONTROLLER_TYPE_XBOXONE;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return ps ? QStringLiteral("✕") : QStringLiteral("A");
    case SDL_CONTROLLER_BUTTON_B:
        return ps ? QStringLiteral("○") : QStringLiteral("B");
    case SDL_CONTROLLER_BUTTON_X:
        return ps ? QStringLiteral("□") : QStringLiteral("X");
    case SDL_CONTROLLER_BUTTON_Y:
        return ps ? QStringLiteral("△") : QStringLiteral("Y");
    case SDL_CONTROLLER_BUTTON_BACK:
        if (ps)
            return padType == SDL_CONTROLLER_TYPE_PS3 ? QStringLiteral("Select")
                 : padType == SDL_CONTROLLER_TYPE_PS5 ? QStringLiteral("Create")
                                                      : QStringLiteral("Share");
        return nin ? QStringLiteral("−") : xboxOne ? QStringLiteral("View") : QStringLiteral("Back");
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return ps ? QStringLiteral("PS") : nin ? QStringLiteral("Home") : family == Family::xbox ? QStringLiteral("Xbox")
                                                                                               : QStringLiteral("Guide");
    case SDL_CONTROLLER_BUTTON_START:
        if (ps)
            return padType == SDL_CONTROLLER_TYPE_PS3 ? QStringLiteral("Start") : QStringLiteral("Options");
        return nin ? QStringLiteral("+") : xboxOne ? QStringLiteral("Menu") : QStringLiteral("Start");
    // Nintendo pads share LS and RS with Xbox; their shoulder buttons below have labels of their
    // own.
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return ps ? QStringLiteral("L3") : QStringLiteral("LS");
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return ps ? QStringLiteral("R3") : QStringLiteral("RS");
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return ps ? QStringLiteral("L1") : nin ? QStringLiteral("L") : QStringLiteral("LB");
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return ps ? QStringLiteral("R1") : nin ? QStringLiteral("R") : QStringLiteral("RB");
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return QStringLiteral("↑");
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return QStringLiteral("↓");
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return QStringLiteral("←");
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return QStringLiteral("→");
    // SDL reports one extra button under this number, and what it is depends on the pad. An Xbox
    // 360 or generic pad gets the neutral Misc.
    case SDL_CONTROLLER_BUTTON_MISC1:
        return ps ? QStringLiteral("Mic") : nin ? QStringLiteral("Capture") : xboxOne ? QStringLiteral("Share")
                                                                                     : QStringLiteral("Misc");
    case SDL_CONTROLLER_BUTTON_PADDLE1:
        return QStringLiteral("P1");
    case SDL_CONTROLLER_BUTTON_PADDLE2:
        return QStringLiteral("P3"); // SDL's second paddle is the Elite's P3 (upper right)
    // P2 and P3 are crossed against SDL's numbering, so do not put these labels in numeric order.
    case SDL_CONTROLLER_BUTTON_PADDLE3:
        return QStringLiteral("P2");
    case SDL_CONTROLLER_BUTTON_PADDLE4:
        return QStringLiteral("P4");
    // The touchpad button ends here. ButtonCheckProvider::labelOf relies on the empty string to
    // put in its own word.
    default:
        return {};
    }
}

} // namespace padlabels
