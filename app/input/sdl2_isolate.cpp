#include "sdl2_isolate.h"


#include "common/console.h"
#include "input/axis_reader.h"
#include "input/sensor_reach.h"
#include "models/gamepad_model.h"
#include "sampler/pad_identity.h"

#include <QLoggingCategory>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#ifdef NDEBUG
Q_LOGGING_CATEGORY(lcInput, "padbench.input", QtFatalMsg)
#else
Q_LOGGING_CATEGORY(lcInput, "padbench.input", QtWarningMsg)
#endif

namespace {

// The joystick subsystem alone: SDL_PollEvent pumps joystick events without a video subsystem, and
// the worker has no window. The video subsystem would open a second X connection of its own, load
// the X extension libraries and keep their buffers for the whole life of the app.
constexpr Uint32 kJoystick = SDL_INIT_JOYSTICK;
constexpr int kSlots = 4;
constexpr Uint32 kRumbleMs = 100;
// How far an axis must go from where it was at its pad's last movement for the pad to count as
// moved: well beyond a resting stick's jitter and SDL's own allowance for it (1/80 of the range),
// well below any deliberate push. Trigger values span twice the range, hence twice the step.
constexpr int kMoveStep = 1024;

bool movedBeyondJitter(const PadState& from, const PadState& to) {
    const auto far = [](int a, int b, int step) { return std::abs(a - b) > step; };
    return far(from.lsX, to.lsX, kMoveStep) || far(from.lsY, to.lsY, kMoveStep) || far(from.rsX, to.rsX, kMoveStep) ||
           far(from.rsY, to.rsY, kMoveStep) || far(from.leftTrigger, to.leftTrigger, 2 * kMoveStep) ||
           far(from.rightTrigger, to.rightTrigger, 2 * kMoveStep);
}

class IsolateLoop {
public:
    IsolateLoop(ChannelSender outbound, std::shared_ptr<SDL2Isolate::Control> control)
        : outbound_(std::move(outbound)), control_(std::move(control)) {}

    void run() {
        qCWarning(lcInput) << "input worker starting";
        // Without a window of our own there is no focus to lose: never drop controller events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SIGINT and SIGTERM belong to the app: SDL would turn them into a quit event that nobody
        // here reads, and the app would no longer end when asked to.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(kJoystick) != 0)
            qCCritical(lcInput) << "SDL_Init failed:" << SDL_GetError();
        // A second reference on the joystick subsystem: every re-enumeration releases one and
        // takes one back, so the subsystem, and the handle opened below, stay valid throughout.
        if (SDL_InitSubSystem(kJoystick) != 0)
            qCCritical(lcInput) << "SDL_InitSubSystem failed:" << SDL_GetError();
        // The game-controller mappings (SDL's own, and those of SDL_GAMECONTROLLERCONFIG) tell
        // which axis is which on each layout.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            qCCritical(lcInput) << "no game-controller mappings:" << SDL_GetError();
        SDL_JoystickEventState(SDL_ENABLE);

        auto eventBuffer = std::make_unique<SDL_Event>();
        SDL_zerop(eventBuffer.get());
        outbound_.send(QVariant::fromValue(commands_.sender()));

        currentJoystick_ = SDL_JoystickOpen(0);
        deInitJoysticks();
        rebuildAllJoysticks();
        sendSnapshot();

        while (running_ && !terminated()) {
            while (!terminated() && SDL_PollEvent(eventBuffer.get()))
                handleEvent(*eventBuffer);
            // Commands also take effect while nothing moves: a page that switches the rumble off
            // must not wait for the next axis event.
            yieldPoint();
            if (!running_ || terminated())
                break;
            rumbleStep();
            sendSensors();
            std::this_thread::sleep_for(std::chrono::microseconds(pumpUs_));
        }

        consoleLine(QStringLiteral("loop stop"));
        deInitJoysticks();
        SDL_Quit();
    }

private:
    bool terminated() const { return terminateNow_ || control_->terminate.load(std::memory_order_acquire); }

    void sendSnapshot() { outbound_.send(QVariant::fromValue(gamepad_)); }

    void handleEvent(const SDL_Event& event) {
        switch (event.type) {
        case SDL_JOYAXISMOTION:
            handleAxisMotion(event.jaxis.which, event.jaxis.timestamp);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            sendButton(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED, false,
                       event.cbutton.timestamp);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A mapped pad's buttons come as controller events; the raw ones only for the others.
            if (!controllers_.contains(event.jbutton.which))
                sendButton(event.jbutton.which, event.jbutton.button, event.jbutton.state == SDL_PRESSED, true,
                           event.jbutton.timestamp);
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            takeSensor(event.csensor);
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            deInitJoysticks();
            rebuildAllJoysticks();
            retarget();
            enableSensors(true);
            sendSnapshot();
            break;
        default:
            break;
        }
    }

    // Every button event goes out as it is, with SDL's timestamp: a press and release that both
    // happened since the last pass are two events, not one sampled state.
    void sendButton(SDL_JoystickID which, int button, bool down, bool raw, Uint32 timestamp) {
        PadButtonEvent e;
        e.instanceId = which;
        e.button = button;
        e.down = down;
        e.raw = raw;
        e.timestampMs = timestamp;
        outbound_.send(QVariant::fromValue(e));
    }

    // The sensors of the target on or off (where it has them and is open as a controller).
    void enableSensors(bool on) {
        const auto it = controllers_.find(sensorTarget_);
        if (sensorTarget_ < 0 || it == controllers_.end())
            return;
        for (SDL_SensorType type : {SDL_SENSOR_GYRO, SDL_SENSOR_ACCEL})
            if (SDL_GameControllerHasSensor(it->second, type))
                SDL_GameControllerSetSensorEnabled(it->second, type, on ? SDL_TRUE : SDL_FALSE);
    }

    void setSensorTarget(int instanceId) {
        if (instanceId == sensorTarget_)
            return;
        enableSensors(false);
        sensorTarget_ = instanceId;
        sensorReadings_[0] = sensorReadings_[1] = PadSensorReading{};
        enableSensors(true);
    }

    // Readings are gathered per pass: a pad's sensors may report a thousand times a second.
    void takeSensor(const SDL_ControllerSensorEvent& e) {
        if (e.which != sensorTarget_ || (e.sensor != SDL_SENSOR_GYRO && e.sensor != SDL_SENSOR_ACCEL))
            return;
        PadSensorReading& r = sensorReadings_[e.sensor == SDL_SENSOR_GYRO ? 0 : 1];
        r.instanceId = e.which;
        r.gyro = e.sensor == SDL_SENSOR_GYRO;
        r.x = e.data[0];
        r.y = e.data[1];
        r.z = e.data[2];
        r.timestampMs = e.timestamp;
        ++r.updates;
    }

    void sendSensors() {
        for (PadSensorReading& r : sensorReadings_) {
            if (r.updates == 0)
                continue;
            outbound_.send(QVariant::fromValue(r));
            r.updates = 0;
        }
    }

    // What the pad has: its controller type, buttons and axes where SDL maps it, its raw counts.
    static void describe(PadState& pad, SDL_Joystick* joystick, SDL_GameController* controller) {
        pad.mapped = controller != nullptr;
        pad.rawButtons = SDL_JoystickNumButtons(joystick);
        pad.rawAxes = SDL_JoystickNumAxes(joystick);
        pad.padType = 0;
        pad.buttonMask = 0;
        pad.axisMask = 0;
        if (!controller)
            return;
        pad.padType = SDL_GameControllerGetType(controller);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (SDL_GameControllerHasButton(controller, static_cast<SDL_GameControllerButton>(b)))
                pad.buttonMask |= 1U << b;
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            if (SDL_GameControllerHasAxis(controller, static_cast<SDL_GameControllerAxis>(a)))
                pad.axisMask |= 1U << a;
        pad.hasGyro = SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO);
        pad.hasAccel = SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL);
        pad.gyroRate = pad.hasGyro ? SDL_GameControllerGetSensorDataRate(controller, SDL_SENSOR_GYRO) : 0;
        pad.accelRate = pad.hasAccel ? SDL_GameControllerGetSensorDataRate(controller, SDL_SENSOR_ACCEL) : 0;
        const char* path = SDL_JoystickPath(joystick);
        pad.sensorUnreachable = sensorOutOfReach(pad.padType, pad.hasGyro || pad.hasAccel, path ? path : "");
    }

    void handleAxisMotion(SDL_JoystickID which, Uint32 timestamp) {
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(which);
        if (!joystick) {
            // The joystick went away between the event and now: start again from a fresh table.
            qCWarning(lcInput) << "axis event from a joystick that is gone:" << SDL_GetError();
            deInitJoysticks();
            rebuildAllJoysticks();
            currentJoystick_ = SDL_JoystickOpen(0);
            return;
        }
        // SDL re-centres a pad that is being unplugged before it reports the removal: those
        // reports come from no hand, and the pad is about to go.
        if (!SDL_JoystickGetAttached(joystick))
            return;
        currentJoystick_ = joystick;
        lastInstance_ = which;
        const auto controller = controllers_.find(which);
        PadState read;
        readAxes(read, joystick, controller != controllers_.end() ? controller->second : nullptr);
        copyAxes(gamepad_, read);
        gamepad_.instanceId = which;
        gamepad_.timestampMs = timestamp;
        gamepad_.identity.clear();
        gamepad_.moved = false;
        for (PadState& pad : gamepad_.pads) {
            if (pad.instanceId != which)
                continue;
            gamepad_.identity = pad.identity;
            gamepad_.moved = movedBeyondJitter(baselines_[which], read);
            if (gamepad_.moved)
                baselines_[which] = read;
            copyAxes(pad, read);
        }
        yieldPoint();
        if (!terminated())
            sendSnapshot();
    }

    static void readAxes(PadState& into, SDL_Joystick* joystick, SDL_GameController* controller) {
        const AxisReader axes(joystick, controller);
        into.leftTrigger = axes.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 4);
        into.rightTrigger = axes.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5);
        into.lsX = axes.stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
        into.lsY = axes.stick(SDL_CONTROLLER_AXIS_LEFTY, 1);
        into.rsX = axes.stick(SDL_CONTROLLER_AXIS_RIGHTX, 2);
        into.rsY = axes.stick(SDL_CONTROLLER_AXIS_RIGHTY, 3);
    }

    // The only place where control messages take effect, in arrival order.
    void yieldPoint() {
        for (const QVariant& message : commands_.takeAll())
            handleControl(message);
        if (control_->terminate.load(std::memory_order_acquire))
            terminateNow_ = true;
    }

    void handleControl(const QVariant& message) {
        if (message.metaType() == QMetaType::fromType<RumbleType>()) {
            switch (message.value<RumbleType>()) {
            case RumbleType::none:
                setRumbleMode(0);
                break;
            case RumbleType::joystick:
                setRumbleMode(1);
                break;
            case RumbleType::trigger:
                setRumbleMode(2);
                break;
            }
            return;
        }
        if (message.metaType() == QMetaType::fromType<SensorTarget>()) {
            setSensorTarget(message.value<SensorTarget>().instanceId);
            return;
        }
        if (message.metaType() == QMetaType::fromType<PumpInterval>()) {
            // Finer than 0.1 ms would only burn a core; coarser than the normal pace would leave
            // the sticks behind.
            const int us = std::clamp(message.value<PumpInterval>().microseconds, 100, PumpInterval::kNormalUs);
            if (us != pumpUs_)
                consoleLine(QStringLiteral("Input pump every %1 ms").arg(us / 1000.0));
            pumpUs_ = us;
            return;
        }
        if (message.metaType() == QMetaType::fromType<RumbleTarget>()) {
            setRumbleTarget(message.value<RumbleTarget>().instanceId);
            return;
        }
        if (message.metaType() != QMetaType::fromType<QString>())
            return;
        const QString text = message.toString();
        if (text == QLatin1String("resume")) {
            rebuildAllJoysticks();
            retarget();
            enableSensors(true);
        } else if (text == QLatin1String("pause")) {
            deInitJoysticks();
            retarget();
        } else if (text == QLatin1String("stop")) {
            running_ = false;
            consoleLine(QStringLiteral("stop"));
        }
    }

    // A rumble lasts 100 ms after its last renewal: the motors of the mode that ends are stopped
    // at once on every open joystick (SDL makes no call for one that is not rumbling).
    void setRumbleMode(int mode) {
        if (mode == rumbleMode_)
            return;
        for (const auto& [id, joystick] : joysticks_) {
            if (rumbleMode_ == 1)
                SDL_JoystickRumble(joystick, 0, 0, 0);
            else if (rumbleMode_ == 2)
                SDL_JoystickRumbleTriggers(joystick, 0, 0, 0);
        }
        rumbleMode_ = mode;
    }

    // A new target: the motors of every other pad stop at once rather than run out their 100 ms.
    void setRumbleTarget(int instanceId) {
        if (instanceId == rumbleTarget_)
            return;
        rumbleTarget_ = instanceId;
        for (const auto& [id, joystick] : joysticks_) {
            if (id == instanceId)
                continue;
            if (rumbleMode_ == 1)
                SDL_JoystickRumble(joystick, 0, 0, 0);
            else if (rumbleMode_ == 2)
                SDL_JoystickRumbleTriggers(joystick, 0, 0, 0);
        }
    }

    // The pad that rumbles and its triggers: the one the app named, or the one moved last.
    void rumbleStep() {
        SDL_Joystick* joystick = currentJoystick_;
        int leftTrigger = gamepad_.leftTrigger;
        int rightTrigger = gamepad_.rightTrigger;
        if (rumbleTarget_ >= 0) {
            const auto it = joysticks_.find(rumbleTarget_);
            const PadState* pad = gamepad_.pad(rumbleTarget_);
            if (it == joysticks_.end() || !pad)
                return;
            joystick = it->second;
            leftTrigger = pad->leftTrigger;
            rightTrigger = pad->rightTrigger;
        }
        if (leftTrigger <= 0 && rightTrigger <= 0)
            return;
        const auto left = static_cast<Uint16>(leftTrigger);
        const auto right = static_cast<Uint16>(rightTrigger);
        if (rumbleMode_ == 1)
            SDL_JoystickRumble(joystick, left, right, kRumbleMs);
        else if (rumbleMode_ == 2)
            SDL_JoystickRumbleTriggers(joystick, left, right, kRumbleMs);
    }

    // Opens every joystick, and as a game controller too where SDL has a mapping for it. Only the
    // first four have a name slot; the others are still opened so that any connected controller
    // can be read and can rumble.
    // Every pad gets its identity afresh (its ordinal among pads of its model can change) and
    // keeps the values last read from it; a pad seen for the first time is read now, and where it
    // rests is where its first movement is measured from.
    void rebuildAllJoysticks() {
        gamepad_.names = QStringList{QString(), QString(), QString(), QString()};
        const QList<PadState> previous = gamepad_.pads;
        gamepad_.pads.clear();
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        const int count = SDL_NumJoysticks();
        struct Fresh {
            SDL_JoystickID id;
            SDL_Joystick* joystick;
            SDL_GameController* controller;
        };
        std::vector<Fresh> fresh;
        for (int i = 0; i < count; ++i) {
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            if (!joystick) {
                qCWarning(lcInput) << "could not open joystick" << i << ":" << SDL_GetError();
                continue;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            if (auto it = joysticks_.find(id); it != joysticks_.end())
                SDL_JoystickClose(it->second); // keep one reference per table entry
            joysticks_[id] = joystick;
            SDL_GameController* controller = nullptr;
            if (SDL_IsGameController(i)) {
                if (auto it = controllers_.find(id); it != controllers_.end())
                    SDL_GameControllerClose(it->second);
                controller = SDL_GameControllerOpen(i);
                if (controller)
                    controllers_[id] = controller;
                else
                    qCWarning(lcInput) << "could not open game controller" << i << ":" << SDL_GetError();
            }
            const char* name = SDL_JoystickName(joystick);
            PadState pad;
            const auto known = std::find_if(previous.begin(), previous.end(),
                                            [id](const PadState& p) { return p.instanceId == id; });
            if (known != previous.end()) {
                pad = *known;
            } else {
                fresh.push_back({id, joystick, controller});
            }
            pad.slot = i;
            pad.instanceId = id;
            pad.identity = QString::fromStdString(padid::identityForIndex(i));
            pad.name = name ? QString::fromUtf8(name) : QString();
            describe(pad, joystick, controller);
            if (id == gamepad_.instanceId)
                gamepad_.identity = pad.identity;
            gamepad_.pads << pad;
            if (i < kSlots)
                gamepad_.names[i] = pad.name;
        }
        // An opened pad reads 0 on every axis until SDL updates it: read the new pads' resting values
        // only after one update, or their first report would count as a movement (and a still pad
        // would take the pad under test from the first one).
        if (!fresh.empty()) {
            SDL_JoystickUpdate();
            for (const Fresh& f : fresh) {
                PadState rest;
                readAxes(rest, f.joystick, f.controller);
                baselines_[f.id] = rest;
                for (PadState& pad : gamepad_.pads) {
                    if (pad.instanceId != f.id)
                        continue;
                    copyAxes(pad, rest);
                }
            }
        }
        std::erase_if(baselines_, [this](const auto& entry) { return !gamepad_.pad(entry.first); });
        SDL_JoystickEventState(SDL_ENABLE);
    }

    void deInitJoysticks() {
        for (const auto& [id, controller] : controllers_)
            SDL_GameControllerClose(controller);
        controllers_.clear();
        for (const auto& [id, joystick] : joysticks_) {
            if (joystick)
                SDL_JoystickClose(joystick);
        }
        joysticks_.clear();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_JoystickEventState(SDL_IGNORE);
    }

    // After the table was rebuilt the old target may be closed: aim at the joystick of the last
    // axis event if it is still in the table, otherwise at none until the next axis event.
    void retarget() {
        const auto it = joysticks_.find(lastInstance_);
        currentJoystick_ = it != joysticks_.end() ? it->second : nullptr;
    }

    ChannelSender outbound_;
    std::shared_ptr<SDL2Isolate::Control> control_;
    CommandInbox commands_;
    Gamepad gamepad_;
    std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
    // The mapped ones among them, opened as game controllers (each holds one more reference on
    // its joystick).
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Joystick* currentJoystick_ = nullptr;
    SDL_JoystickID lastInstance_ = -1;
    // Per pad, its values at its last movement (or when it was first seen).
    std::map<SDL_JoystickID, PadState> baselines_;
    int rumbleTarget_ = -1;
    // The pad whose sensors are on (-1: none) and its readings of this pass: gyro, accelerometer.
    int sensorTarget_ = -1;
    PadSensorReading sensorReadings_[2];
    // Time between two passes of the loop (PumpInterval).
    int pumpUs_ = PumpInterval::kNormalUs;
    bool running_ = true;
    bool terminateNow_ = false;
    int rumbleMode_ = 0;
};

} // namespace

void SDL2Isolate::entryPoint(ChannelSender outbound, std::shared_ptr<Control> control) {
    IsolateLoop(std::move(outbound), control).run();
    control->ended.store(true, std::memory_order_release);
}

std::unique_ptr<SDL2Isolate> SDL2Isolate::spawn(ChannelSender outbound) {
    std::unique_ptr<SDL2Isolate> isolate(new SDL2Isolate);
    isolate->thread_ = std::thread(&SDL2Isolate::entryPoint, std::move(outbound), isolate->control_);
    return isolate;
}

void SDL2Isolate::terminate() {
    control_->terminate.store(true, std::memory_order_release);
}

bool SDL2Isolate::waitForEnd(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!control_->ended.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (thread_.joinable())
        thread_.join();
    return true;
}

SDL2Isolate::~SDL2Isolate() {
    terminate();
    if (!waitForEnd(std::chrono::seconds(2)) && thread_.joinable())
        thread_.detach();
}
