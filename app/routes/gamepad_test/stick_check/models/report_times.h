#pragma once

#include <cstdint>

// When each report of the pad was made, on the holder's clock. A report reaches the UI thread some
// time after SDL queued it, later still when that thread is busy drawing or held up; SDL's own
// time stamp (milliseconds of SDL_GetTicks, 32 bits) says when it was made. Both clocks count
// milliseconds of the same monotonic time, so they differ by a constant and the delivery delay:
// the smallest difference seen is the constant, and a report is placed at its SDL time plus it.
// A report without a stamp (0) is placed when it came. A placed time never lies after its report
// came, nor before the last one placed, unless that one was placed too late (the first reports,
// before the smallest delay was seen).
class ReportTimes {
public:
    // The time of a report that came at `receivedMs` with SDL's stamp `eventMs`.
    [[nodiscard]] std::int64_t place(std::int64_t receivedMs, std::uint32_t eventMs);
    // Another pad: its stamps start afresh.
    void reset() { *this = ReportTimes{}; }

private:
    bool stamped_ = false;
    std::uint32_t lastEvent_ = 0;
    std::int64_t event_ = 0;  // SDL's time unwrapped to 64 bits
    std::int64_t offset_ = 0; // smallest receivedMs - event_ seen
    std::int64_t last_ = INT64_MIN;
};
