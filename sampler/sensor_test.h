#pragma once

#include <SDL.h>

#include <cstdint>

namespace stickprobe {

// How SDL 2.26's drivers stamp a pad's sensor reports, by pad family.
enum class SensorClock {
    pad, // the pad's own time from each report (PlayStation 4 and 5, and pads not known otherwise)
    sdl, // SDL spaces the stamps evenly from its own average (Switch family, Steam Controller)
};

// What the sensor mode knows of a pad before its first report.
struct SensorPlan {
    SDL_SensorType sensor = SDL_SENSOR_INVALID; // the one sensor timed; invalid: the pad has none
    int samplesPerReport = 1; // the Switch driver posts three IMU samples per input report
    SensorClock clock = SensorClock::pad;
};

// The sensor of `controller` to time: the gyro, else the accelerometer, else a Joy-Con's own
// (left first). Only one is enabled, so that a report that carries both posts one event.
[[nodiscard]] SensorPlan planFor(SDL_GameController* controller);

// Counts the reports of one sensor from its events: every `samplesPerReport`th event starts a
// report. Returns true for the events that start one.
class ReportCounter {
public:
    explicit ReportCounter(int samplesPerReport) : per_(samplesPerReport < 1 ? 1 : samplesPerReport) {}
    [[nodiscard]] bool startsReport() { return seen_++ % per_ == 0; }

private:
    int per_;
    uint64_t seen_ = 0;
};

// Mode "sensor": one line per report of the measured pad's motion sensor, whether or not anything
// changed, with the time since its previous report on the performance counter and, where the
// driver stamps the pad's own time, on the pad's clock. No pacing rule: reports that share SDL's
// millisecond all count. A pad without a sensor gets "nosensor|<identity>" and no run.
int RunSensorTest(int32_t count, const char* pad = nullptr);

} // namespace stickprobe
