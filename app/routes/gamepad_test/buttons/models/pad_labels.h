#pragma once

#include <QString>

// How a pad's maker labels its buttons, from its SDL_GameControllerType. SDL names the face
// buttons by position (A south, B east, X west, Y north), except on Nintendo's pads, where SDL
// follows the labels by default (SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS): its A is the button
// labelled A, which sits east.
namespace padlabels {

enum class Family { generic, xbox, playstation, nintendo };

enum FacePosition { notFace = -1, south = 0, east = 1, west = 2, north = 3 };

[[nodiscard]] Family familyOf(int padType);
// The pad type's own name ("Xbox One", "PS5", "Switch Pro" …); "" for an unknown or virtual pad.
[[nodiscard]] QString typeName(int padType);
// The label of an SDL game-controller button on a pad of this type; "" for the touchpad button,
// whose name the screen's language gives.
[[nodiscard]] QString buttonLabel(int padType, int button);
// The label of a trigger: LT/RT, L2/R2, ZL/ZR.
[[nodiscard]] QString triggerLabel(int padType, bool right);
// Where an SDL face button sits on a pad of this type; notFace for the other buttons.
[[nodiscard]] FacePosition facePosition(int padType, int button);

} // namespace padlabels
