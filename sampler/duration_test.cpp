#include "duration_test.h"

#include "line_format.h"
#include "report_clock.h"
#include "run_frame.h"

#include <algorithm>

namespace stickprobe {

namespace {

// A rest of the stick: 300 ms or more without a report.
constexpr double kRestMs = 300.0;

class DurationRun {
public:
    DurationRun(int32_t count, uint64_t frequency)
        : count_(count), msPerTick_(1000.0 / static_cast<double>(frequency)),
          clock_(static_cast<uint64_t>(kRestMs / 1000.0 * static_cast<double>(frequency))) {}

    [[nodiscard]] static bool selects(int axis) {
        return axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    }

    // Every movement of the measured pad: its left stick's events are counted per axis.
    void take(const SDL_ControllerAxisEvent& event, Sint16, const Sint16*) {
        if (event.axis == SDL_CONTROLLER_AXIS_LEFTX)
            ++x_;
        else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY)
            ++y_;
    }

    // One report moves X, Y or both, and never one axis twice: the reports of a pump are as many
    // as the events of its busier axis. (A report that moved only X and the next one that moved
    // only Y can come as one pair; nothing in SDL's events tells them apart.)
    bool endPump(uint64_t pumped) {
        if (x_ == 0 && y_ == 0)
            return false; // a run ends only with a report, also one of count 0
        const uint32_t reports = std::max(x_, y_);
        x_ = y_ = 0;
        // The clock is read before anything is formatted or written: the cost of printing these
        // lines falls inside the next interval, never into these.
        const ReportShares shares = clock_.take(pumped, reports);
        for (uint32_t i = 0; i < shares.reports && written_ < count_; ++i) {
            char line[kLineBufferSize];
            const auto n = formatDurationLine(line, sizeof line, written_, scaledInterval(shares.at(i), msPerTick_));
            writeRaw(line, n);
            ++written_;
        }
        return written_ == count_;
    }

private:
    const int32_t count_;
    const double msPerTick_;
    // The first pump with reports only sets the reference, so that nothing of the start-up (SDL's
    // first pump, the time before the loop) ever becomes an interval; after a rest the same.
    ReportClock clock_;
    uint32_t x_ = 0;
    uint32_t y_ = 0;
    int32_t written_ = 0;
};

} // namespace

int RunDurationTest(int32_t count, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    DurationRun run(count, SDL_GetPerformanceFrequency());
    return frame.eventLoop(run);
}

} // namespace stickprobe
