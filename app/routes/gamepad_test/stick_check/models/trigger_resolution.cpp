#include "trigger_resolution.h"

#include <algorithm>
#include <cmath>

namespace trigger {

namespace {

// SDL's game-controller reading halves the raw range, and the input worker turns each reading
// back into a raw value that gives it: a value lies up to this far from the pad's own.
constexpr int kSdlRounding = 2;
constexpr int kMaxLevels = 32768;
// A step finer than this cannot be told from the rounding.
constexpr double kMinStep = 12;

// The trigger's step: the real number whose multiples, counted from the rest value, the values lie
// on (within the rounding), for nine in ten of them. It divides the span from rest to the largest
// value a whole number of times, near the median gap between neighbouring values or near its
// halves, thirds and quarters (a pull that passed over levels); the coarsest that fits. None when
// no step fits.
std::optional<double> stepOf(const std::vector<int>& values) {
    const int rest = values.front();
    const int span = values.back() - rest;
    std::vector<int> gaps(values.size() - 1);
    for (std::size_t i = 1; i < values.size(); ++i)
        gaps[i - 1] = values[i] - values[i - 1];
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    const int medianGap = gaps[gaps.size() / 2];
    for (int parts = 1; parts <= 4; ++parts) {
        const double guess = static_cast<double>(medianGap) / parts;
        if (guess < kMinStep)
            break;
        // The gap is itself rounded: the whole number of steps in the span may be a few off it.
        const long around = std::lround(span / guess);
        for (long steps = std::max(1L, around - 2); steps <= around + 2; ++steps) {
            const double step = static_cast<double>(span) / static_cast<double>(steps);
            const auto onStep = std::count_if(values.begin(), values.end(), [&](int v) {
                const double levels = (v - rest) / step;
                return std::abs(levels - std::round(levels)) * step <= 2 * kSdlRounding - 1;
            });
            if (static_cast<double>(onStep) >= kMinSeenShare * static_cast<double>(values.size()))
                return step;
        }
    }
    return std::nullopt;
}

} // namespace

double percent(int value) {
    return std::round(static_cast<double>(value) * 1000.0 / kRange) / 10.0;
}

PullResult measurePull(std::vector<int> values) {
    PullResult result;
    PullFigures& f = result.figures;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty())
        return result;
    f.distinct = static_cast<int>(values.size());
    f.rest = values.front();
    f.max = values.back();
    if (values.size() < 2) {
        f.levels = 1;
        return result;
    }
    f.travelBeforeReport = values[1] - values[0];
    int minGap = kRange;
    for (std::size_t i = 1; i < values.size(); ++i)
        minGap = std::min(minGap, values[i] - values[i - 1]);
    if (minGap <= kSdlRounding + 1) {
        // Neighbouring readings of SDL's own: as fine as SDL shows.
        f.step = 2;
        f.levels = kMaxLevels;
        f.bits = kMaxBits;
        return result;
    }
    const std::optional<double> step = stepOf(values);
    if (!step) {
        f.finer = true;
        f.levels = f.distinct;
        f.bits = std::log2(static_cast<double>(f.levels));
        return result;
    }
    f.step = static_cast<int>(std::lround(*step));
    f.levels = std::min(kMaxLevels, static_cast<int>(std::lround(kRange / *step)) + 1);
    f.bits = std::min(kMaxBits, std::log2(static_cast<double>(f.levels)));
    // The levels from the first value above rest to the largest, against those seen there.
    const int expected = static_cast<int>(std::lround((f.max - values[1]) / *step)) + 1;
    if (f.levels <= kMaxCountedLevels && f.distinct - 1 < kMinSeenShare * expected)
        result.outcome = PullOutcome::tooFast;
    return result;
}

void TriggerPull::begin(int value) {
    reset();
    phase_ = Phase::waitingForRest;
    add(value);
}

bool TriggerPull::add(int value) {
    value = std::clamp(value, 0, kRange);
    switch (phase_) {
    case Phase::waitingForRest:
        if (value > kRestBand)
            return false;
        phase_ = Phase::pulling;
        seen_.assign(kRange + 1, false);
        values_.clear();
        passedHalf_ = false;
        restValue_ = value;
        break;
    case Phase::pulling:
        if (value == last_)
            return false;
        break;
    case Phase::idle:
    case Phase::done:
        return false;
    }
    last_ = value;
    if (!seen_[static_cast<std::size_t>(value)]) {
        seen_[static_cast<std::size_t>(value)] = true;
        values_.push_back(value);
    }
    passedHalf_ = passedHalf_ || value >= kHalf;
    // Back where it rested: the levels near rest count on the way back too.
    if (!passedHalf_ || value > restValue_)
        return false;
    const PullResult result = measurePull(values_);
    if (result.outcome == PullOutcome::measured) {
        figures_ = result.figures;
        retry_ = false;
        phase_ = Phase::done;
        seen_.clear();
        seen_.shrink_to_fit();
    } else {
        retry_ = true;
        // The trigger is at rest: the next pull starts from here.
        phase_ = Phase::waitingForRest;
        add(value);
    }
    return true;
}

TriggerPull TriggerPull::stored(const PullFigures& figures) {
    TriggerPull pull;
    pull.figures_ = figures;
    pull.phase_ = Phase::done;
    return pull;
}

} // namespace trigger
