#pragma once

#include <QMetaType>
#include <QStringList>

// What the input worker reports: the controller name per slot (the SDL device index at the last
// enumeration), both raw sticks and both triggers of the controller moved last. Passed by value;
// the receiver owns its copy.
struct Gamepad {
    QStringList names{QString(), QString(), QString(), QString()};
    int lsX = 0;          // SDL axis 0, -32768..32767
    int lsY = 0;          // SDL axis 1, -32768..32767, growing downwards
    int rsX = 0;          // SDL axis 2, -32768..32767
    int rsY = 0;          // SDL axis 3, -32768..32767, growing downwards
    int leftTrigger = 0;  // SDL axis 4 + 32768, 0..65535, 0 at rest
    int rightTrigger = 0; // SDL axis 5 + 32768, 0..65535

    friend bool operator==(const Gamepad&, const Gamepad&) = default;
};

// Which motors the triggers drive: none, the handle motors, or the motors in the triggers.
enum class RumbleType { none, joystick, trigger };

Q_DECLARE_METATYPE(Gamepad)
Q_DECLARE_METATYPE(RumbleType)
