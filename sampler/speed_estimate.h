#pragma once

#include <cmath>
#include <cstdint>

namespace stickprobe {

// How fast the chosen axis moves, in axis units per millisecond of SDL's tick clock. The estimate
// is renewed only when more than 10 ms have passed since the last renewal; in between the last
// figure is repeated. The first renewal compares with 0 over the time since the run began.
class SpeedEstimate {
public:
    explicit SpeedEstimate(uint64_t startTick) : lastTick_(startTick) {}

    // ticks() is read once before the decision and once more, after a renewal, for the new start.
    template <typename Ticks> void update(int32_t value, Ticks&& ticks) {
        const uint64_t now = ticks();
        if (now - lastTick_ > 10) {
            const int32_t step = value - lastValue_;
            speed_ = std::fabs(static_cast<double>(step) / static_cast<double>(now - lastTick_));
            lastValue_ = value;
            lastTick_ = ticks();
        }
    }

    [[nodiscard]] double speed() const { return speed_; }

private:
    uint64_t lastTick_;
    int32_t lastValue_ = 0;
    double speed_ = 0.0;
};

} // namespace stickprobe
