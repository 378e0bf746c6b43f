#include "duration_test.h"

#include "line_format.h"
#include "pacing_filter.h"
#include "run_frame.h"

namespace stickprobe {

namespace {

class DurationRun {
public:
    DurationRun(int32_t count, double msPerTick) : count_(count), msPerTick_(msPerTick) {}

    [[nodiscard]] static bool selects(int axis) {
        return axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    }

    // Called for the measured pad's left-stick movements only.
    bool handle(const SDL_ControllerAxisEvent& event) {
        // Both counter readings come before any formatting or writing: the cost of printing this
        // line falls inside the next interval, never into this one.
        const uint64_t delta = SDL_GetPerformanceCounter() - lastReading_;
        const bool paced = pacing_.pass(event.timestamp);
        lastReading_ = SDL_GetPerformanceCounter();
        // An interval needs two reports: the first one only sets the reference, so that nothing
        // of the start-up (SDL's first pump, the time before the loop) ever becomes an interval.
        // After a rest of 300 ms or more the pacing filter does the same.
        if (!haveReference_) {
            haveReference_ = true;
            return written_ == count_;
        }
        if (paced && written_ < count_) {
            char line[kLineBufferSize];
            const auto n = formatDurationLine(line, sizeof line, written_, scaledInterval(delta, msPerTick_));
            writeRaw(line, n);
            ++written_;
        }
        return written_ == count_;
    }

private:
    const int32_t count_;
    const double msPerTick_;
    uint64_t lastReading_ = 0;
    bool haveReference_ = false;
    PacingFilter pacing_;
    int32_t written_ = 0;
};

} // namespace

int RunDurationTest(int32_t count, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    DurationRun run(count, msPerTick);
    return frame.eventLoop(run);
}

} // namespace stickprobe
