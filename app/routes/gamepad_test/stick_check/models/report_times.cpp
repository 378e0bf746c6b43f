#include "report_times.h"

#include <algorithm>

std::int64_t ReportTimes::place(std::int64_t receivedMs, std::uint32_t eventMs) {
    std::int64_t at = receivedMs;
    if (eventMs != 0) {
        if (!stamped_) {
            event_ = eventMs;
            offset_ = receivedMs - event_;
            stamped_ = true;
        } else {
            // The stamp's step since the last, taken as signed: it wraps after 49 days.
            event_ += static_cast<std::int32_t>(eventMs - lastEvent_);
            offset_ = std::min(offset_, receivedMs - event_);
        }
        lastEvent_ = eventMs;
        at = event_ + offset_;
    }
    at = std::min(std::max(at, last_), receivedMs);
    last_ = at;
    return at;
}
