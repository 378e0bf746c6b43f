#include "axis_reader.h"

namespace {

constexpr int kControllerTriggerMax = 32767;
constexpr int kTriggerMax = 65535;
constexpr int kXInputStep = 257; // one step of an XInput trigger's byte in the raw axis range

// The trigger reading of raw value `v` (0..65535 above the axis minimum), truncated as the
// controller interface does.
constexpr int controllerReading(int v) {
    return static_cast<int>(static_cast<long long>(v) * kControllerTriggerMax / kTriggerMax);
}

} // namespace

int AxisReader::stick(SDL_GameControllerAxis axis, int joystickAxis) const {
    if (m_controller)
        return SDL_GameControllerGetAxis(m_controller, axis);
    return SDL_JoystickGetAxis(m_joystick, joystickAxis);
}

int AxisReader::trigger(SDL_GameControllerAxis axis, int joystickAxis) const {
    if (m_controller)
        return triggerFromController(SDL_GameControllerGetAxis(m_controller, axis));
    return SDL_JoystickGetAxis(m_joystick, joystickAxis) + 32768;
}

int AxisReader::triggerFromController(int value) {
    if (value <= 0)
        return 0;
    if (value >= kControllerTriggerMax)
        return kTriggerMax;
    // The XInput byte whose reading this is, if any: byte × 257 lies well away from the edges of
    // the reading's raw range, so the controller interface's rounding cannot move it.
    const long long byte = (static_cast<long long>(value) * 255 + kControllerTriggerMax - 1) / kControllerTriggerMax;
    if (controllerReading(static_cast<int>(byte) * kXInputStep) == value)
        return static_cast<int>(byte) * kXInputStep;
    // The smallest raw value with this reading.
    return static_cast<int>((static_cast<long long>(value) * kTriggerMax + kControllerTriggerMax - 1) /
                            kControllerTriggerMax);
}
