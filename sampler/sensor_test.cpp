#include "sensor_test.h"

#include "line_format.h"
#include "pad_identity.h"
#include "report_clock.h"
#include "run_frame.h"

#include <cstdio>
#include <string>
#include <vector>

namespace stickprobe {

namespace {


const char* sensorName(SDL_SensorType type) {
    switch (type) {
    case SDL_SENSOR_GYRO:
        return "gyro";
    case SDL_SENSOR_ACCEL:
        return "accel";
    case SDL_SENSOR_GYRO_L:
        return "gyro_l";
    case SDL_SENSOR_ACCEL_L:
        return "accel_l";
    case SDL_SENSOR_GYRO_R:
        return "gyro_r";
    case SDL_SENSOR_ACCEL_R:
        return "accel_r";
    default:
        return "none";
    }
}

class SensorRun {
public:
    SensorRun(int32_t count, double msPerTick, const SensorPlan& plan)
        : count_(count), msPerTick_(msPerTick), plan_(plan), reports_(plan.samplesPerReport) {
        stamps_.reserve(4096);
    }

    // Always false, so stick movement can never make the loop lock onto a pad.
    [[nodiscard]] static bool selects(int) { return false; } // stick movement plays no part

    void take(const SDL_ControllerAxisEvent&, Sint16, const Sint16*) {}

    // The measured pad's sensor events: every report of the timed sensor, changed or not.
    void takeSensor(const SDL_ControllerSensorEvent& event) {
        if (event.sensor == plan_.sensor && reports_.startsReport())
            stamps_.push_back(event.timestamp_us);
    }

    // The reports of one pump share its span on the computer's clock (report_clock.h); each keeps
    // its own time on the pad's clock.
    bool endPump(uint64_t pumped) {
        if (stamps_.empty())
            return false; // a run ends only with a report, also one of count 0
        const ReportShares shares = clock_.take(pumped, static_cast<uint32_t>(stamps_.size()));
        for (uint32_t i = 0; i < shares.reports && written_ < count_; ++i) {
            const uint64_t stamp = stamps_[i];
            char line[kLineBufferSize];
            std::size_t n = 0;
            if (plan_.clock == SensorClock::pad) {
                // Signed: a pad clock that goes back (a reconnect) reads as a negative interval.
                const double padMs = static_cast<double>(static_cast<int64_t>(stamp - lastStamp_)) / 1000.0;
                n = formatSensorLine(line, sizeof line, written_, scaledInterval(shares.at(i), msPerTick_), padMs);
            } else {
                n = formatDurationLine(line, sizeof line, written_, scaledInterval(shares.at(i), msPerTick_));
            }
            writeRaw(line, n);
            ++written_;
            lastStamp_ = stamp;
        }
        // The reports of the first pump only set the reference, on both clocks.
        if (shares.reports == 0)
            lastStamp_ = stamps_.back();
        stamps_.clear();
        return written_ == count_;
    }

private:
    const int32_t count_;
    const double msPerTick_;
    const SensorPlan plan_;
    ReportCounter reports_;
    ReportClock clock_; // no rest rule: a pad lying still reports all the time
    std::vector<uint64_t> stamps_;
    uint64_t lastStamp_ = 0;
    int32_t written_ = 0;
};

} // namespace

SensorPlan planFor(SDL_GameController* controller) {
    SensorPlan plan;
    // The order is the preference: a pad with both gyro and accelerometer is timed by its gyro.
    // When nothing matches, the plan keeps its default sensor, which RunSensorTest checks against
    // SDL_SENSOR_INVALID.
    for (const SDL_SensorType type :
         {SDL_SENSOR_GYRO, SDL_SENSOR_ACCEL, SDL_SENSOR_GYRO_L, SDL_SENSOR_ACCEL_L, SDL_SENSOR_GYRO_R, SDL_SENSOR_ACCEL_R}) {
        if (SDL_GameControllerHasSensor(controller, type)) {
            plan.sensor = type;
            break;
        }
    }
    switch (SDL_GameControllerGetType(controller)) {
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        // One input report holds three IMU samples, which SDL stamps from its own running average.
        plan.samplesPerReport = 3;
        plan.clock = SensorClock::sdl;
        break;
    default:
        // Valve's Steam Controller: SDL adds the pad's stated update interval for every report.
        if (SDL_GameControllerGetVendor(controller) == 0x28DE)
            plan.clock = SensorClock::sdl;
        break;
    }
    return plan;
}

int RunSensorTest(int32_t count, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    // Without a named pad, the first one that has a sensor is measured.
    if (!frame.locked()) {
        for (std::size_t i = 0; i < frame.controllerCount(); ++i) {
            if (planFor(frame.controller(i)).sensor != SDL_SENSOR_INVALID) {
                // Closes the other pads and leaves this one at index 0, so the loop must stop here
                // and the code below can use controller(0).
                frame.measure(i);
                break;
            }
        }
    }
    const SensorPlan plan = frame.locked() ? planFor(frame.controller(0)) : SensorPlan{};
    // An invalid sensor ends the test before SDL is asked to enable it; a refusal by SDL takes the
    // same way out.
    if (plan.sensor == SDL_SENSOR_INVALID ||
        SDL_GameControllerSetSensorEnabled(frame.controller(0), plan.sensor, SDL_TRUE) != 0) {
        writeLine(("nosensor|" + frame.identity(0)).c_str());
        // The frame's destructor closes the pads and quits SDL on this path.
        return RunFrame::kExitNoSensor;
    }
    char line[160];
    std::snprintf(line, sizeof line, "sensor|%s|%.1f|%d|%s", sensorName(plan.sensor),
                  static_cast<double>(SDL_GameControllerGetSensorDataRate(frame.controller(0), plan.sensor)),
                  plan.samplesPerReport, plan.clock == SensorClock::pad ? "pad" : "sdl");
    writeLine(line);
    // With a counter of 10,000,000 ticks per second a tick is 0.0001 ms, so a delta of 40,000
    // ticks is 4 ms and is printed as 3.9 after scaledInterval's factor.
    const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    SensorRun run(count, msPerTick, plan);
    return frame.eventLoop(run);
}

} // namespace stickprobe
