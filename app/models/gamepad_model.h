#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One connected pad as the input worker enumerated it, with the values last read from it.
struct PadState {
    int slot = -1;       // SDL device index at the last enumeration
    int instanceId = -1; // SDL instance id: stays the pad's while it is connected
    // The name the sampler knows the pad by (padid::identityForIndex at the last enumeration).
    QString identity;
    QString name;
    int lsX = 0;
    int lsY = 0;
    int rsX = 0;
    int rsY = 0;
    int leftTrigger = 0;
    int rightTrigger = 0;
    // What the pad is, as SDL knew it when it was opened. A pad that SDL maps as a game controller
    // (`mapped`) has its controller type (SDL_GameControllerType), the controller buttons it has
    // (bit b: SDL_GameControllerButton b) and the controller axes it has (bit a:
    // SDL_GameControllerAxis a); every pad has its raw joystick button and axis counts.
    bool mapped = false;
    int padType = 0;
    quint32 buttonMask = 0;
    quint32 axisMask = 0;
    int rawButtons = 0;
    int rawAxes = 0;
    // Motion sensors of a mapped pad (SDL_GameControllerHasSensor) and the update rates SDL
    // states for them (SDL_GameControllerGetSensorDataRate, 0 where SDL does not know).
    bool hasGyro = false;
    bool hasAccel = false;
    float gyroRate = 0;
    float accelRate = 0;
    // A pad of a family that carries a motion sensor (PlayStation 4 and 5, Switch) whose sensor SDL
    // cannot reach: on Linux, SDL reads those sensors through the pad's /dev/hidraw node and falls
    // back to the evdev device, which has none, when it may not open that node.
    bool sensorUnreachable = false;

    friend bool operator==(const PadState&, const PadState&) = default;
};

// One press or release of a button, as SDL queued it: the button event of a mapped pad
// (SDL_CONTROLLERBUTTONDOWN/UP, `button` an SDL_GameControllerButton) or, for a pad that SDL does
// not map, of its raw joystick button (SDL_JOYBUTTONDOWN/UP, `raw`, `button` its number). Every
// change SDL saw is one event, also those that come and go within one pass of the input worker.
struct PadButtonEvent {
    int instanceId = -1;
    int button = -1;
    bool down = false;
    bool raw = false;
    // SDL's event timestamp: milliseconds of SDL_GetTicks when SDL queued the event (wraps after
    // 49 days; differences are taken modulo 2^32).
    quint32 timestampMs = 0;

    friend bool operator==(const PadButtonEvent&, const PadButtonEvent&) = default;
};

// What the input worker reports: the controller name per slot (the SDL device index at the last
// enumeration), every connected pad with its own values, and the sticks and triggers of the pad
// that sent the last axis event, named by its instance id. Passed by value; the receiver owns its
// copy.
struct Gamepad {
    QStringList names{QString(), QString(), QString(), QString()};
    int lsX = 0;          // SDL axis 0, -32768..32767
    int lsY = 0;          // SDL axis 1, -32768..32767, growing downwards
    int rsX = 0;          // SDL axis 2, -32768..32767
    int rsY = 0;          // SDL axis 3, -32768..32767, growing downwards
    int leftTrigger = 0;  // SDL axis 4 + 32768, 0..65535, 0 at rest
    int rightTrigger = 0; // SDL axis 5 + 32768, 0..65535
    // The pad the six values above were read from; -1 (and "") before the first axis event.
    int instanceId = -1;
    QString identity;
    // This snapshot was sent because the user moved that pad: an axis went further from where it
    // was at the pad's last movement than a pad's resting jitter goes. The reports SDL makes when
    // a pad is opened or re-centred, and jitter, are no movement.
    bool moved = false;
    // SDL's time of the axis event the six values were read for: milliseconds of SDL_GetTicks when
    // SDL queued it (wraps after 49 days); 0 in a snapshot that no axis event made.
    quint32 timestampMs = 0;
    // Every pad that is connected and open, in device order (also those beyond the four slots).
    QList<PadState> pads;

    // The pad with `instanceId` among `pads`, or nullptr.
    [[nodiscard]] const PadState* pad(int id) const {
        for (const PadState& p : pads)
            if (p.instanceId == id)
                return &p;
        return nullptr;
    }

    friend bool operator==(const Gamepad&, const Gamepad&) = default;
};

// The pad whose motion sensors the input worker enables (a command): this pad's only, -1 none.
// Sensors draw power and fill the event queue, so they run only while a page shows them.
struct SensorTarget {
    int instanceId = -1;
    friend bool operator==(const SensorTarget&, const SensorTarget&) = default;
};

// The latest reading of one motion sensor of the sensor target (SDL_CONTROLLERSENSORUPDATE), sent
// at most once per pass of the input worker: `updates` readings arrived since the last one, the
// last at `timestampMs` (SDL's event time). Gyro in rad/s, accelerometer in m/s², SDL's axes.
struct PadSensorReading {
    int instanceId = -1;
    bool gyro = true;
    float x = 0;
    float y = 0;
    float z = 0;
    int updates = 0;
    quint32 timestampMs = 0;
    friend bool operator==(const PadSensorReading&, const PadSensorReading&) = default;
};

// Copies the six axis values (sticks and triggers) of `from` into `to`, whatever else each holds.
template <typename To, typename From>
void copyAxes(To& to, const From& from) {
    to.lsX = from.lsX;
    to.lsY = from.lsY;
    to.rsX = from.rsX;
    to.rsY = from.rsY;
    to.leftTrigger = from.leftTrigger;
    to.rightTrigger = from.rightTrigger;
}

// How often the input worker pumps SDL (a command). SDL stamps an event, to the millisecond, when
// a pump takes it in, so a button event's time is only as good as the pumps: every 10 ms serves the
// sticks and the rumble, the button check's chatter rule (a release and a press within 30 ms)
// needs finer stamps and asks for fine pumps while its page is shown.
struct PumpInterval {
    static constexpr int kNormalUs = 10000;
    static constexpr int kFineUs = 500;
    int microseconds = kNormalUs;
    friend bool operator==(const PumpInterval&, const PumpInterval&) = default;
};

// Which motors the triggers drive: none, the handle motors, or the motors in the triggers.
enum class RumbleType { none, joystick, trigger };

// Which pad rumbles: the pad with this instance id only (none while it is not connected), or,
// with -1, the pad that sent the last axis event.
struct RumbleTarget {
    int instanceId = -1;
    friend bool operator==(const RumbleTarget&, const RumbleTarget&) = default;
};

Q_DECLARE_METATYPE(PadState)
Q_DECLARE_METATYPE(Gamepad)
Q_DECLARE_METATYPE(PadButtonEvent)
Q_DECLARE_METATYPE(RumbleType)
Q_DECLARE_METATYPE(RumbleTarget)
Q_DECLARE_METATYPE(SensorTarget)
Q_DECLARE_METATYPE(PumpInterval)
Q_DECLARE_METATYPE(PadSensorReading)
