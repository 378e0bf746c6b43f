#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// How finely a trigger resolves its travel, from one slow pull from rest to the end and back.
// Values are on the snapshot's scale, 0 (at rest) .. 65535 (fully pulled): SDL passes a trigger
// on a 16-bit scale, at most 32768 distinct readings through its game-controller interface. A pad
// itself often resolves far less (8 bits: 256 values); what is counted here is what reaches SDL.
//
// Rules, over the pull (every value reported from the trigger at rest, within kRestBand of 0,
// until it is back where it rested after passing half of its travel):
// - distinct values: how many different values were reported, the rest value included;
// - the trigger's step: the one whose multiples, counted from the rest value, the values lie on
//   (within SDL's rounding, for nine in ten of them); levels: full scale over that step, plus one
//   (the values the pad can give from 0 to full); effective bits: log2 of the levels, at most
//   SDL's 15 bits. Neighbouring values one of SDL's readings apart: as fine as SDL shows;
// - a trigger whose values lie on no step (one coarser than SDL's rounding) resolves more finely
//   than the pull could show at the pad's report rate: its levels are the distinct values, its
//   bits log2 of those, both at least what it has (finer);
// - rest value: the smallest value; largest value: the largest;
// - travel before it reports: the smallest value above the rest value, less the rest value (where
//   the output starts as the trigger leaves its dead zone);
// - too fast: the pull passed over more than a tenth of the levels between that first value and
//   the largest (a level not seen between two that were), so the count is short. A trigger finer
//   than kMaxCountedLevels levels cannot show each of them at the pad's report rate, and is not
//   held to it, nor is one finer than the pull showed.
namespace trigger {

constexpr int kRange = 65535;
constexpr int kRestBand = 1311; // 2 % of the range: back at rest
constexpr int kHalf = 32768;    // a pull counts once it passed half of the travel
constexpr double kMinSeenShare = 0.9;
constexpr int kMaxCountedLevels = 4096; // 12 bits
constexpr double kMaxBits = 15.0;       // SDL's game-controller reading: 0..32767

struct PullFigures {
    int distinct = 0;
    int step = 0;
    int levels = 0;
    double bits = 0;
    int rest = 0;
    int max = 0;
    int travelBeforeReport = 0; // value units; 0 when nothing above rest was seen
    bool finer = false;         // levels and bits are at least these
};

// One value as a percentage of the range, as the button check shows trigger travel.
[[nodiscard]] double percent(int value);

enum class PullOutcome { measured, tooFast };

struct PullResult {
    PullOutcome outcome = PullOutcome::measured;
    PullFigures figures;
};
// Works out a pull from the distinct values it reported (any order, repeats allowed).
[[nodiscard]] PullResult measurePull(std::vector<int> values);

class TriggerPull {
public:
    enum class Phase { idle, waitingForRest, pulling, done };

    // Arms the pull; `value` is where the trigger is now.
    void begin(int value);
    void reset() { *this = TriggerPull{}; }
    // A new value. True when a pull ended (counted or not).
    bool add(int value);

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool running() const { return phase_ == Phase::waitingForRest || phase_ == Phase::pulling; }
    [[nodiscard]] bool done() const { return phase_ == Phase::done; }
    // The last pull was too fast and no pull counted since.
    [[nodiscard]] bool retryTooFast() const { return retry_; }
    // While pulling: the distinct values so far.
    [[nodiscard]] int seenSoFar() const { return static_cast<int>(values_.size()); }
    [[nodiscard]] const std::optional<PullFigures>& figures() const { return figures_; }

    [[nodiscard]] static TriggerPull stored(const PullFigures& figures);

private:
    Phase phase_ = Phase::idle;
    bool retry_ = false;
    bool passedHalf_ = false;
    int restValue_ = 0; // where the trigger rested when the pull began
    int last_ = -1;
    std::vector<int> values_; // distinct, unsorted
    std::vector<bool> seen_;  // one flag per value of the range
    std::optional<PullFigures> figures_;
};

} // namespace trigger
