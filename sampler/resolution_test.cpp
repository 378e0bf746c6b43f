#include "resolution_test.h"

#include "line_format.h"
#include "report_clock.h"
#include "run_frame.h"
#include "speed_estimate.h"

#include <algorithm>
#include <vector>

namespace stickprobe {

namespace {

class ResolutionRun {
public:
    ResolutionRun(int32_t count, int32_t axis, uint64_t frequency, uint64_t begin)
        : count_(count), axis_(axis), msPerTick_(1000.0 / static_cast<double>(frequency)) {
        // The first report's speed is measured from the value and the moment of Begin.
        clock_.seed(begin);
        // Room for the reports of a long stall at 8 kHz; more only grows the list.
        pending_.reserve(4096);
    }

    [[nodiscard]] bool selects(int axis) const { return axis == axis_; }

    // Every movement of the measured pad. Each event of the chosen axis is one report of it; the
    // four stick positions are those the events carry, not the axes' state when the line is written.
    void take(const SDL_ControllerAxisEvent& event, Sint16 previous, const Sint16* axes) {
        std::copy(axes, axes + 4, latest_);
        if (event.axis != axis_)
            return;
        Report report;
        report.previous = previous;
        report.value = event.value;
        std::copy(axes, axes + 4, report.positions);
        pending_.push_back(report);
    }

    bool endPump(uint64_t pumped) {
        if (pending_.empty())
            return false; // a run ends only with a report, also one of count 0
        // The last report of the pump also carries the other axes' events that came after it in
        // this pump: with one report a pump (the rule but for stalls), those are its own.
        std::copy(latest_, latest_ + 4, pending_.back().positions);
        const ReportShares shares = clock_.take(pumped, static_cast<uint32_t>(pending_.size()));
        for (uint32_t i = 0; i < pending_.size() && written_ < count_; ++i) {
            const Report& r = pending_[i];
            char line[kLineBufferSize];
            const auto n = formatResolutionLine(line, sizeof line, written_, r.positions,
                                                reportSpeed(r.previous, r.value, shares.at(i), msPerTick_));
            writeRaw(line, n);
            ++written_;
        }
        pending_.clear();
        return written_ == count_;
    }

private:
    struct Report {
        int16_t previous = 0;
        int16_t value = 0;
        int16_t positions[4] = {0, 0, 0, 0};
    };

    const int32_t count_;
    const int32_t axis_;
    const double msPerTick_;
    ReportClock clock_; // no rest rule: every report of the axis is a line
    std::vector<Report> pending_;
    int16_t latest_[4] = {0, 0, 0, 0};
    int32_t written_ = 0;
};

} // namespace

int RunResolutionTest(int32_t count, int32_t axis, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    ResolutionRun run(count, axis, SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
    return frame.eventLoop(run);
}

} // namespace stickprobe
