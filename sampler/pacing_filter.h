#pragma once

#include <cstdint>

namespace stickprobe {

// Accepts a selected event only 1 to 299 ms after the previous selected one. The kept timestamp
// moves on with every selected event, accepted or not, so a burst of same-millisecond events
// and the first event after a rest of 300 ms or more are skipped. It starts at 0, SDL's start.
class PacingFilter {
public:
    [[nodiscard]] bool pass(uint32_t timestamp) {
        const uint64_t d = uint64_t{timestamp} - last_;
        last_ = timestamp;
        return d >= 1 && d <= 299;
    }

private:
    uint64_t last_ = 0;
};

} // namespace stickprobe
