#pragma once

#include "routes/gamepad_test/stick_check/models/stick_figures.h"

#include <cstdint>
#include <optional>

// Snapback: the stick is held at the edge in one direction and let go; its spring throws it back
// past the centre before it comes to rest. Free of Qt and of any clock: the caller passes time
// stamps and closes the watch when its time is up (wakeAtMs()).
//
// Rules:
// - Held: a report at least kHoldRadius from the centre; the direction held is that of the latest
//   such report.
// - Let go: the first report below kHoldRadius after a hold; its time starts the clock. The stick
//   must then be back in the middle (within kEdgeRadius of the centre, or past it to the other
//   side) within kLetGoMs: a spring does that in a report or two, a hand that guides the stick
//   back takes far longer, and the user is asked to go again. A stick that goes back to the edge
//   first is held again.
// - Overshoot: the largest distance past the centre to the other side, along the direction held,
//   in % of full scale, from letting go until settled.
// - Settle time: from letting go to the first report within the drift limit after which the stick
//   stays within it for kSettleWindowMs; none when it has not settled kSettleTimeoutMs after
//   letting go.
// - Opposite input: the release showed up as input the other way, as a game with a dead zone of
//   the drift limit's size sees it: a report beyond the drift limit on the other side of the
//   centre. Its time is the time spent so, summed, from such a report to the next that is not (or
//   to the end of the watch, for a stick that comes to rest beyond the limit the other way).
namespace stick {

constexpr double kHoldRadius = 0.9;
constexpr std::int64_t kLetGoMs = 100;
constexpr std::int64_t kSettleWindowMs = 500;
constexpr std::int64_t kSettleTimeoutMs = 3000;

struct SnapbackFigures {
    double overshootPercent = 0;
    std::int64_t settleMs = -1; // -1: did not settle
    bool oppositeInput = false;
    std::int64_t oppositeMs = 0;
    double heldDegrees = 0; // direction held, anticlockwise from the right
};

class SnapbackWatch {
public:
    enum class Phase { idle, waitingForHold, held, released, done };

    void begin();
    void reset() { *this = SnapbackWatch{}; }
    // A new position at `atMs`. True when a release ended (measured, or asked for again).
    bool add(std::int64_t atMs, Position p);
    // Settles or gives up once `nowMs` is due; true when that ended the release.
    bool closeIfDue(std::int64_t nowMs);
    // When closeIfDue should next be called; -1 when nothing is due.
    [[nodiscard]] std::int64_t wakeAtMs() const;

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool running() const { return phase_ != Phase::idle && phase_ != Phase::done; }
    [[nodiscard]] bool done() const { return phase_ == Phase::done; }
    // The last release was guided back by hand and no release counted since.
    [[nodiscard]] bool retryGuided() const { return retry_; }
    [[nodiscard]] const std::optional<SnapbackFigures>& figures() const { return figures_; }

    [[nodiscard]] static SnapbackWatch stored(const SnapbackFigures& figures);

private:
    void finish(std::int64_t calmSinceMs, std::int64_t endMs);

    Phase phase_ = Phase::idle;
    bool retry_ = false;
    double ux_ = 1, uy_ = 0; // direction held, unit
    std::int64_t releaseMs_ = 0;
    bool back_ = false;             // back in the middle since letting go
    double overshoot_ = 0;          // fraction of full scale
    std::int64_t calmSinceMs_ = -1; // first report within the limit since the last beyond it
    bool opposite_ = false;         // the latest report was opposite input
    std::int64_t oppositeSinceMs_ = 0;
    std::int64_t oppositeMs_ = 0;
    bool anyOpposite_ = false;
    std::optional<SnapbackFigures> figures_;
};

} // namespace stick
