#pragma once

#include <cstdint>

namespace stickprobe {

// The time that the reports of one pump share: `reports` reports came with one pump of SDL,
// `span` counter ticks after the pump that brought the previous report. The sampler cannot tell
// when each of them reached the computer within that span (SDL keeps no time finer than a
// millisecond, and a pump after a stall of the sampler brings every report the device queued
// meanwhile), so they share it evenly: report i gets at(i), and the shares add up to exactly the
// span. A pad that reports steadily therefore reads its own interval, however late the sampler
// came; the mean over a run is exact either way.
struct ReportShares {
    uint64_t span = 0;
    uint32_t reports = 0; // 0: these reports only set the reference

    [[nodiscard]] uint64_t at(uint32_t i) const {
        const uint64_t base = span / reports;
        const uint64_t rest = span % reports;
        // rest < reports: the products stay far below 2^64.
        return base + (rest * (i + 1)) / reports - (rest * i) / reports;
    }
};

// Times the reports of the measured pad, pump by pump, on the performance counter. The first pump
// that brings reports only sets the reference (unless seed() set one), so that nothing of the
// start-up becomes an interval. With a rest rule, a pump that comes `restTicks` or more after the
// previous report sets the reference again: after the stick rested, the first report says only
// that it moves again. A sampler that stalled that long is taken for a rest as well.
class ReportClock {
public:
    // restTicks 0: no rest rule.
    explicit ReportClock(uint64_t restTicks = 0) : rest_(restTicks) {}

    // A reference without a report: the moment the run began.
    void seed(uint64_t now) {
        last_ = now;
        haveReference_ = true;
    }

    // `reports` (at least 1) reports came with the pump whose counter reading is `now`.
    [[nodiscard]] ReportShares take(uint64_t now, uint32_t reports) {
        const uint64_t span = now - last_;
        const bool timed = haveReference_ && !(rest_ > 0 && span >= rest_);
        last_ = now;
        haveReference_ = true;
        return timed ? ReportShares{span, reports} : ReportShares{span, 0};
    }

private:
    uint64_t rest_;
    uint64_t last_ = 0;
    bool haveReference_ = false;
};

} // namespace stickprobe
