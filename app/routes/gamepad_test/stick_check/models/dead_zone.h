#pragma once

#include "routes/gamepad_test/stick_check/models/stick_figures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The dead zones of a stick, from a guided sequence of slow pushes from the centre out to the
// edge, one in each of eight directions, each followed by letting go. Free of Qt and of any clock.
//
// What a pad reports is all there is to go by: where the hand is cannot be seen. So the inner
// dead zone is read as the value at which the output leaves 0, which is where the hand is when
// the output starts at the dead zone's edge and follows the stick from there, as most pads do. A
// firmware that rescales its output from 0 at the edge leaves no trace of its dead zone in the
// values (the output leaves 0 in a step like any other); one that jumps shows the jump.
//
// Rules, for one push in direction d (0 right, then every 45° anticlockwise: 2 up, 4 left, 6 down;
// the odd ones diagonal). The push's component is the position along d: the pushed axis for an
// axis direction (up positive), the projection onto d for a diagonal.
// - A push starts from rest (within the drift limit of the centre) and ends when the stick is back
//   at rest. It counts when it reached the edge (component at least kPushEdge), its largest
//   radius lay within kDirectionTolerance of d, and it was slow: the median step between
//   successive reports from the leave to the edge at most kMaxPushStep of full scale. A step is
//   that of the pushed axis, on a diagonal that of the axis that moved further. Otherwise the user
//   is asked to go again (tooFast, wrongDirection, notToEdge).
// - The output is at 0 while the push's axes have not left 0 towards d: for an axis direction
//   while the pushed axis is 0 or on the other side, for a diagonal while either axis is. The
//   leave is the first report after the last report at 0 before the edge.
// - Dead zone: the leave's value (the pushed axis' raw value; for a diagonal the radius, in raw
//   units), and its share of full scale; 0 when the report before the leave did not hold a pushed
//   axis at exactly 0 (no dead zone holds a stick that rests elsewhere).
// - Anti-dead zone: the first step (from the report before the leave to the leave) set against
//   the median step of the rest of the push up to the edge; a jump when it is at least kJumpRatio
//   times that median and at least kMinJump of full scale.
// - Outer dead zone: the share of the push's time, from the leave until the component drops below
//   the edge again (letting go), that the component spent at full scale (kFullScaleTolerance).
// - Shape (from the leaves of all eight pushes): round when the diagonal pushes leave at about the
//   same radius as the axis pushes, square when at about √2 times it (a per-axis dead zone leaves
//   on the diagonal only where both axes have left theirs, in its corner): square when the mean
//   diagonal radius is at least (1 + √2) / 2 of the mean axis dead zone; none when the axis
//   pushes leave within kNoDeadZone of full scale.
namespace stick {

constexpr int kPushDirections = 8;
// The order the page asks for them: right, left, up, down, then the diagonals.
constexpr std::array<int, kPushDirections> kPushOrder = {0, 4, 2, 6, 1, 3, 5, 7};
constexpr double kPushEdge = 0.9;
constexpr double kDirectionTolerance = 22.5; // degrees either side
constexpr double kMaxPushStep = 0.01;        // 1 % of full scale between reports
constexpr double kJumpRatio = 4.0;
constexpr double kMinJump = 0.005;    // 0.5 % of full scale
constexpr double kNoDeadZone = 0.005; // 0.5 % of full scale
// The mean diagonal leave radius over the mean axis dead zone from which the shape is square.
constexpr double kSquareRatio = 1.2071067811865475; // (1 + √2) / 2

[[nodiscard]] constexpr bool isDiagonal(int direction) {
    return direction % 2 != 0;
}
[[nodiscard]] constexpr double directionDegrees(int direction) {
    return 45.0 * direction;
}

// One report of the stick: when (ms) and its raw axis values, Y growing downwards as SDL has it.
struct StickReport {
    std::int64_t ms = 0;
    int rawX = 0;
    int rawY = 0;
};

enum class PushOutcome { measured, tooFast, wrongDirection, notToEdge };

struct PushFigures {
    int direction = 0;
    // The dead zone: raw value (axis push) or radius in raw units (diagonal), and as a fraction
    // of full scale; 0 when the stick did not rest at 0.
    int deadZoneRaw = 0;
    double deadZone = 0;
    bool restsAtZero = false;
    // Where the output left 0, normalised (x right, y up).
    Position leave;
    // Steps as fractions of full scale, their ratio, and whether the first is a jump.
    double firstStep = 0;
    double medianStep = 0;
    double stepRatio = 0;
    bool jump = false;
    // Share of the push's time at full scale, 0..1.
    double saturatedShare = 0;
    // The push's largest component and the direction of its largest radius, degrees (also for a
    // push that did not count).
    double peak = 0;
    double peakDegrees = 0;
};

// Works out one push from its reports, the first at rest and the last back at rest.
struct PushResult {
    PushOutcome outcome = PushOutcome::measured;
    PushFigures figures;
};
[[nodiscard]] PushResult measurePush(int direction, const std::vector<StickReport>& reports);

// The component of a normalised position along direction d.
[[nodiscard]] double componentAlong(int direction, Position p);

enum class DeadZoneShape { unknown, none, round, square };

struct ShapeFigures {
    DeadZoneShape shape = DeadZoneShape::unknown;
    double axisDeadZone = 0;  // mean of the axis pushes, fraction of full scale
    double diagonalLeave = 0; // mean leave radius of the diagonal pushes
    double ratio = 0;         // diagonal over axis; 0 when there is no dead zone
};
// The shape from the eight pushes' figures (indexed by direction); unknown while one is missing.
[[nodiscard]] ShapeFigures deadZoneShape(const std::array<std::optional<PushFigures>, kPushDirections>& pushes);

// The guided sequence: the pushes in kPushOrder, one after the other; a push that does not count
// is asked for again.
class DeadZoneSweep {
public:
    enum class Phase { idle, waitingForRest, ready, pushing, done };

    void begin();
    void reset() { *this = DeadZoneSweep{}; }
    // A new report. True when a push ended (counted or not).
    bool add(const StickReport& report);

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool running() const { return phase_ != Phase::idle && phase_ != Phase::done; }
    [[nodiscard]] bool done() const { return phase_ == Phase::done; }
    // How many pushes counted so far, and the direction asked for now (-1 when none is).
    [[nodiscard]] int step() const { return step_; }
    [[nodiscard]] int currentDirection() const { return running() ? kPushOrder[static_cast<std::size_t>(step_)] : -1; }
    // Why the last push was asked for again, if it was and no push counted since.
    [[nodiscard]] std::optional<PushOutcome> retry() const { return retry_; }
    // The figures of the last push that ended, counted or not (as far as they were worked out).
    [[nodiscard]] const PushFigures& lastPush() const { return last_; }
    // The figures of the push in direction d, once it counted.
    [[nodiscard]] const std::optional<PushFigures>& push(int direction) const {
        return pushes_[static_cast<std::size_t>(direction)];
    }
    [[nodiscard]] const std::array<std::optional<PushFigures>, kPushDirections>& pushes() const { return pushes_; }
    [[nodiscard]] ShapeFigures shape() const { return deadZoneShape(pushes_); }

    // A finished sweep that gives these figures again (a stored run shown anew).
    [[nodiscard]] static DeadZoneSweep stored(const std::array<std::optional<PushFigures>, kPushDirections>& pushes);

private:
    Phase phase_ = Phase::idle;
    int step_ = 0;
    std::optional<PushOutcome> retry_;
    PushFigures last_;
    std::array<std::optional<PushFigures>, kPushDirections> pushes_;
    // The present push's reports, from its last report at rest.
    std::vector<StickReport> reports_;
};

} // namespace stick
