#include "duration_test.h"

#include "line_format.h"
#include "pacing_filter.h"
#include "run_frame.h"

namespace stickprobe {

namespace {

class DurationRun {
public:
    DurationRun(int32_t count, double msPerTick, uint64_t firstReading)
        : count_(count), msPerTick_(msPerTick), lastReading_(firstReading) {}

    bool handle(const SDL_ControllerAxisEvent& event) {
        if (event.axis != SDL_CONTROLLER_AXIS_LEFTX && event.axis != SDL_CONTROLLER_AXIS_LEFTY)
            return false;
        // Both counter readings come before any formatting or writing: the cost of printing this
        // line falls inside the next interval, never into this one.
        const uint64_t delta = SDL_GetPerformanceCounter() - lastReading_;
        const bool paced = pacing_.pass(event.timestamp);
        lastReading_ = SDL_GetPerformanceCounter();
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
    uint64_t lastReading_;
    PacingFilter pacing_;
    int32_t written_ = 0;
};

} // namespace

int RunDurationTest(int32_t count) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(); code != 0)
        return code;
    const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    DurationRun run(count, msPerTick, SDL_GetPerformanceCounter());
    return frame.eventLoop(run);
}

} // namespace stickprobe
