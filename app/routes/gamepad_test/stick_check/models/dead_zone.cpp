#include "dead_zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stick {

namespace {

// A stick at rest keeps reporting its jitter; a push needs only the reports since it last came
// to rest, and not more than these of them.
constexpr std::size_t kMaxRestReports = 2048;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2)
        return upper;
    return (upper + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid))) / 2;
}

double angularDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// The sign a raw axis has when it points towards direction d (x right; y as SDL has it, up
// negative), 0 where d does not move that axis.
int rawSignX(int direction) {
    static constexpr int signs[kPushDirections] = {1, 1, 0, -1, -1, -1, 0, 1};
    return signs[direction];
}
int rawSignY(int direction) {
    static constexpr int signs[kPushDirections] = {0, -1, -1, -1, 0, 1, 1, 1};
    return signs[direction];
}

// Whether the axis has left 0 towards the sign.
bool leftZero(int raw, int sign) {
    return sign > 0 ? raw > 0 : raw < 0;
}

// The output is still at 0 for the push: an axis it moves has not left 0 towards it.
bool atZero(int direction, const StickReport& r) {
    const int sx = rawSignX(direction);
    const int sy = rawSignY(direction);
    return (sx != 0 && !leftZero(r.rawX, sx)) || (sy != 0 && !leftZero(r.rawY, sy));
}

bool holdsZero(int direction, const StickReport& r) {
    return (rawSignX(direction) != 0 && r.rawX == 0) || (rawSignY(direction) != 0 && r.rawY == 0);
}

} // namespace

double componentAlong(int direction, Position p) {
    switch (direction) {
    case 0:
        return p.x;
    case 2:
        return p.y;
    case 4:
        return -p.x;
    case 6:
        return -p.y;
    default: {
        const double a = directionDegrees(direction) * std::numbers::pi / 180.0;
        return p.x * std::cos(a) + p.y * std::sin(a);
    }
    }
}

PushResult measurePush(int direction, const std::vector<StickReport>& reports) {
    PushResult result;
    PushFigures& f = result.figures;
    f.direction = direction;
    const std::size_t n = reports.size();
    std::vector<Position> positions(n);
    std::vector<double> component(n);
    std::size_t peak = 0;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        positions[i] = fromRaw(reports[i].rawX, reports[i].rawY);
        component[i] = componentAlong(direction, positions[i]);
        if (component[i] > component[peak])
            peak = i;
        if (radius(positions[i]) > radius(positions[widest]))
            widest = i;
    }
    f.peak = n ? component[peak] : 0.0;
    f.peakDegrees = n ? angleDegrees(positions[widest]) : 0.0;
    if (n < 2 || radius(positions[widest]) < kPushEdge) {
        result.outcome = PushOutcome::notToEdge;
        return result;
    }
    if (angularDistance(f.peakDegrees, directionDegrees(direction)) > kDirectionTolerance) {
        result.outcome = PushOutcome::wrongDirection;
        return result;
    }

    // The last report at 0 before the edge; a stick that never was at 0 (it rests off the centre,
    // so no dead zone holds it) leaves from its first report.
    std::size_t lastZero = 0;
    bool zeroSeen = false;
    for (std::size_t i = 0; i < peak; ++i) {
        if (atZero(direction, reports[i])) {
            lastZero = i;
            zeroSeen = true;
        }
    }
    const std::size_t leave = lastZero + 1;
    f.restsAtZero = zeroSeen && holdsZero(direction, reports[lastZero]);
    f.leave = positions[leave];
    if (f.restsAtZero) {
        if (isDiagonal(direction)) {
            f.deadZone = radius(positions[leave]);
            f.deadZoneRaw = static_cast<int>(std::lround(f.deadZone * kFullScale));
        } else {
            const int raw = direction == 0 || direction == 4 ? reports[leave].rawX : reports[leave].rawY;
            f.deadZoneRaw = std::min(static_cast<int>(kFullScale), std::abs(raw));
            f.deadZone = f.deadZoneRaw / kFullScale;
        }
    }

    // Steps from the leave out to the edge: of the pushed axis, or on a diagonal of the axis that
    // moved further (one step of a stick's resolution on both axes at once is still one step).
    const auto stepAt = [&](std::size_t i) {
        if (!isDiagonal(direction))
            return std::abs(component[i] - component[i - 1]);
        return std::max(std::abs(positions[i].x - positions[i - 1].x), std::abs(positions[i].y - positions[i - 1].y));
    };
    f.firstStep = stepAt(leave);
    std::vector<double> steps;
    for (std::size_t i = leave + 1; i <= peak; ++i) {
        const double step = stepAt(i);
        if (step > 0)
            steps.push_back(step);
    }
    f.medianStep = median(steps);
    if (steps.size() < 3 || f.medianStep > kMaxPushStep) {
        result.outcome = PushOutcome::tooFast;
        return result;
    }
    f.stepRatio = f.firstStep / f.medianStep;
    f.jump = f.stepRatio >= kJumpRatio && f.firstStep >= kMinJump;

    // From the leave until the stick drops back below the edge: the time at full scale.
    std::size_t release = peak;
    while (release + 1 < n && component[release] >= kPushEdge)
        ++release;
    std::int64_t saturated = 0;
    for (std::size_t i = leave; i < release; ++i)
        if (component[i] >= 1.0 - kFullScaleTolerance)
            saturated += reports[i + 1].ms - reports[i].ms;
    const std::int64_t span = reports[release].ms - reports[leave].ms;
    f.saturatedShare = span > 0 ? static_cast<double>(saturated) / static_cast<double>(span) : 0.0;
    return result;
}

ShapeFigures deadZoneShape(const std::array<std::optional<PushFigures>, kPushDirections>& pushes) {
    ShapeFigures s;
    double axis = 0;
    double diagonal = 0;
    for (int d = 0; d < kPushDirections; ++d) {
        const auto& push = pushes[static_cast<std::size_t>(d)];
        if (!push)
            return s;
        (isDiagonal(d) ? diagonal : axis) += push->deadZone;
    }
    s.axisDeadZone = axis / 4;
    s.diagonalLeave = diagonal / 4;
    if (s.axisDeadZone < kNoDeadZone) {
        s.shape = DeadZoneShape::none;
        return s;
    }
    s.ratio = s.diagonalLeave / s.axisDeadZone;
    s.shape = s.ratio >= kSquareRatio ? DeadZoneShape::square : DeadZoneShape::round;
    return s;
}

void DeadZoneSweep::begin() {
    reset();
    phase_ = Phase::waitingForRest;
    reports_.reserve(kMaxRestReports);
}

bool DeadZoneSweep::add(const StickReport& report) {
    if (!running())
        return false;
    const bool atRest = radius(fromRaw(report.rawX, report.rawY)) <= kDriftLimitPercent / 100.0;
    switch (phase_) {
    case Phase::waitingForRest:
        if (atRest) {
            phase_ = Phase::ready;
            reports_.assign(1, report);
        }
        return false;
    case Phase::ready:
        if (atRest && reports_.size() >= kMaxRestReports)
            reports_.erase(reports_.begin(), reports_.begin() + kMaxRestReports / 2);
        reports_.push_back(report);
        if (!atRest)
            phase_ = Phase::pushing;
        return false;
    case Phase::pushing: {
        reports_.push_back(report);
        if (!atRest)
            return false;
        const int direction = currentDirection();
        const PushResult result = measurePush(direction, reports_);
        last_ = result.figures;
        if (result.outcome == PushOutcome::measured) {
            pushes_[static_cast<std::size_t>(direction)] = result.figures;
            retry_.reset();
            ++step_;
        } else {
            retry_ = result.outcome;
        }
        phase_ = step_ == kPushDirections ? Phase::done : Phase::ready;
        reports_.assign(1, report);
        return true;
    }
    case Phase::idle:
    case Phase::done:
        break;
    }
    return false;
}

DeadZoneSweep DeadZoneSweep::stored(const std::array<std::optional<PushFigures>, kPushDirections>& pushes) {
    DeadZoneSweep sweep;
    sweep.pushes_ = pushes;
    sweep.step_ = kPushDirections;
    sweep.phase_ = Phase::done;
    return sweep;
}

} // namespace stick
