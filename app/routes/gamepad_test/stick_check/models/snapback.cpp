#include "snapback.h"

#include <algorithm>

namespace stick {

namespace {
constexpr double kLimit = kDriftLimitPercent / 100.0;
}

void SnapbackWatch::begin() {
    reset();
    phase_ = Phase::waitingForHold;
}

bool SnapbackWatch::add(std::int64_t atMs, Position p) {
    // A release whose time ran out before this report ends without it.
    if (closeIfDue(atMs))
        return true;
    const double r = radius(p);
    switch (phase_) {
    case Phase::idle:
    case Phase::done:
        return false;
    case Phase::waitingForHold:
    case Phase::held:
        if (r >= kHoldRadius) {
            phase_ = Phase::held;
            ux_ = p.x / r;
            uy_ = p.y / r;
            return false;
        }
        if (phase_ == Phase::waitingForHold)
            return false;
        // Let go.
        phase_ = Phase::released;
        releaseMs_ = atMs;
        back_ = false;
        overshoot_ = 0;
        calmSinceMs_ = -1;
        opposite_ = false;
        anyOpposite_ = false;
        oppositeMs_ = 0;
        break;
    case Phase::released:
        if (!back_ && r >= kHoldRadius) {
            // Back to the edge before it came back to the centre: held again.
            phase_ = Phase::held;
            ux_ = p.x / r;
            uy_ = p.y / r;
            return false;
        }
        break;
    }

    const double along = p.x * ux_ + p.y * uy_;
    if (!back_ && (r <= kEdgeRadius || along < 0))
        back_ = true;
    if (along < 0)
        overshoot_ = std::max(overshoot_, -along);
    const bool opposite = along < 0 && r > kLimit;
    if (opposite && !opposite_) {
        oppositeSinceMs_ = atMs;
        anyOpposite_ = true;
    } else if (!opposite && opposite_) {
        oppositeMs_ += atMs - oppositeSinceMs_;
    }
    opposite_ = opposite;
    if (r > kLimit)
        calmSinceMs_ = -1;
    else if (calmSinceMs_ < 0)
        calmSinceMs_ = atMs;
    return false;
}

bool SnapbackWatch::closeIfDue(std::int64_t nowMs) {
    if (phase_ != Phase::released)
        return false;
    if (!back_) {
        if (nowMs - releaseMs_ <= kLetGoMs)
            return false;
        // Still on its way back: a hand guides it.
        retry_ = true;
        phase_ = Phase::waitingForHold;
        return true;
    }
    if (calmSinceMs_ >= 0 && nowMs >= calmSinceMs_ + kSettleWindowMs) {
        finish(calmSinceMs_, calmSinceMs_ + kSettleWindowMs);
        return true;
    }
    if (nowMs >= releaseMs_ + kSettleTimeoutMs) {
        finish(-1, releaseMs_ + kSettleTimeoutMs);
        return true;
    }
    return false;
}

std::int64_t SnapbackWatch::wakeAtMs() const {
    if (phase_ != Phase::released)
        return -1;
    if (!back_)
        return releaseMs_ + kLetGoMs + 1;
    const std::int64_t timeout = releaseMs_ + kSettleTimeoutMs;
    return calmSinceMs_ >= 0 ? std::min(timeout, calmSinceMs_ + kSettleWindowMs) : timeout;
}

void SnapbackWatch::finish(std::int64_t calmSinceMs, std::int64_t endMs) {
    SnapbackFigures f;
    f.overshootPercent = overshoot_ * 100.0;
    f.settleMs = calmSinceMs >= 0 ? calmSinceMs - releaseMs_ : -1;
    f.oppositeInput = anyOpposite_;
    // An opposite input still going on when the watch gave up lasted until then.
    f.oppositeMs = oppositeMs_ + (opposite_ ? endMs - oppositeSinceMs_ : 0);
    f.heldDegrees = angleDegrees({ux_, uy_});
    figures_ = f;
    retry_ = false;
    phase_ = Phase::done;
}

SnapbackWatch SnapbackWatch::stored(const SnapbackFigures& figures) {
    SnapbackWatch watch;
    watch.figures_ = figures;
    watch.phase_ = Phase::done;
    return watch;
}

} // namespace stick
