#pragma once

#include <QList>

// A sensor run timed on two clocks: when each report reached this computer (the sampler's
// performance counter) and when the pad made it (the pad's own time stamp). Their difference is
// what the cable, the radio and this computer add on the way.
//
// An interval has a pad time when its pad interval is a positive finite number; a pad clock that
// stood still (0, also a driver that passes no time) or went back (a reconnect) gives none, and
// that interval counts in neither rate here.
struct ClockComparison {
    enum class Verdict {
        noPadClock,   // no interval has a pad time
        agree,        // both clocks even
        delayedOnWay, // the pad's clock even, the computer's uneven: the reports are held up on the way
        padSkips,     // the pad's own clock shows gaps: the pad skipped reports
        padUneven,    // the pad's own clock is uneven
    };

    int pairs = 0;   // intervals with both times
    int padless = 0; // intervals without a usable pad time
    int padSkips = 0; // pad intervals longer than 1.5 × the pad's median
    double padRateHz = 0.0;      // 1000 × pairs / their pad time
    double computerRateHz = 0.0; // 1000 × pairs / their computer time
    double padVariation = 0.0;      // standard deviation / mean of the pad intervals
    double computerVariation = 0.0; // the same for the computer's intervals of those pairs
    double differenceMeanMs = 0.0;  // mean of computer − pad over the pairs
    double differenceSdMs = 0.0;    // population standard deviation of computer − pad
    double differenceP99Ms = 0.0;   // 99th percentile of |computer − pad|
    Verdict verdict = Verdict::noPadClock;
};

// A pad clock counts as even below this variation; the computer's as uneven above kUneven.
inline constexpr double kEvenVariation = 0.05;
inline constexpr double kUnevenVariation = 0.25;

// `computerMs[i]` and `padMs[i]` belong to one interval; padMs may be shorter (missing entries have
// no pad time) and may hold NaN.
[[nodiscard]] ClockComparison compareClocks(const QList<double>& computerMs, const QList<double>& padMs);
