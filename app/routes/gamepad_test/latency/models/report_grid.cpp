#include "report_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double kShortestNs = 100'000;   // 10 kHz
constexpr double kLongestNs = 10'000'000; // 100 Hz
constexpr double kStrongEnough = 0.7;     // phases of a tenth of an interval's spread still reach 0.82
// A multiple of the best-fitting period that fits this share of its fit as well is the interval.
constexpr double kNearlyAsWell = 0.75;
constexpr double kCandidate = kStrongEnough * kNearlyAsWell; // the least fit worth refining

// How well `period` fits `differences`: the length of the mean of exp(2πi d / period).
double fit(const QList<double>& differences, double period) {
    std::complex<double> sum = 0;
    for (double d : differences) {
        const double turns = d / period;
        const double a = 2.0 * std::numbers::pi * (turns - std::floor(turns));
        sum += std::complex<double>(std::cos(a), std::sin(a));
    }
    return std::abs(sum) / double(differences.size());
}

} // namespace

ReportGrid findReportGrid(const QList<qint64>& arrivalsNs) {
    ReportGrid grid;
    QList<double> differences;
    for (qsizetype i = 1; i < arrivalsNs.size(); ++i) {
        if (arrivalsNs[i] > arrivalsNs[i - 1])
            differences << double(arrivalsNs[i] - arrivalsNs[i - 1]);
    }
    if (differences.size() < 8)
        return grid;
    const double longest = *std::max_element(differences.begin(), differences.end());
    // The search takes a few hundred differences; the step keeps the phase of the longest of them
    // within a twentieth of a turn between two candidates.
    QList<double> sample = differences.mid(0, 256);
    struct Candidate {
        double period;
        double strength;
    };
    QList<Candidate> peaks;
    const auto stepAt = [longest](double period) { return 0.05 * period * period / longest; };
    double previous = 0, before = 0, previousPeriod = 0;
    for (double period = kShortestNs; period <= kLongestNs; period += stepAt(period)) {
        const double s = fit(sample, period);
        if (previous >= before && previous >= s && previous >= kCandidate)
            peaks << Candidate{previousPeriod, previous};
        before = previous;
        previous = s;
        previousPeriod = period;
    }
    if (peaks.isEmpty())
        return grid;
    // Each peak refined on every difference. A divisor of the interval fits as well as the interval
    // itself, so the interval is the longest multiple of the best-fitting period that fits about as
    // well. Events that a stalled computer stamped late fit no period: they lower the interval's fit
    // and its divisors' alike, each by chance a little more or less, so that a divisor may come out
    // best, and the interval itself just under the bar that the best must clear. A period longer
    // than the interval hardly fits at all (the events fall on every fraction of its turn), so the
    // margin can be wide.
    Candidate best{0, 0};
    for (Candidate& c : peaks) {
        const double step = stepAt(c.period);
        const Candidate coarse = c;
        c.strength = 0;
        for (int k = -20; k <= 20; ++k) {
            const double p = coarse.period + step * k / 20.0;
            const double s = fit(differences, p);
            if (s > c.strength)
                c = {p, s};
        }
        if (c.strength > best.strength)
            best = c;
    }
    if (best.strength < kStrongEnough)
        return grid;
    grid = {true, best.period, best.strength};
    for (const Candidate& c : peaks) {
        // A long period spans few of its turns between two events, so it is placed less exactly.
        const double multiple = std::round(c.period / best.period);
        if (c.strength >= kNearlyAsWell * best.strength && c.period > grid.periodNs &&
            std::abs(c.period / (multiple * best.period) - 1.0) < 0.02) {
            grid.periodNs = c.period;
            grid.strength = c.strength;
        }
    }

    // The neighbouring events' differences place the interval to a few parts in a thousand only;
    // the phase of a press, counted from events up to a quarter of a second away, needs it to a
    // few parts in a hundred thousand. Differences over longer spans (every pair up to 0.2 s, then
    // up to 1 s, where a pad's crystal drifts less than a twentieth of an interval) narrow it down.
    for (const double span : {200e6, 1000e6}) {
        QList<double> longer;
        for (qsizetype i = 0; i < arrivalsNs.size() && longer.size() < 20000; ++i) {
            for (qsizetype j = i + 1; j < arrivalsNs.size(); ++j) {
                const double d = double(arrivalsNs[j] - arrivalsNs[i]);
                if (d > span)
                    break;
                if (d > 0)
                    longer << d;
            }
        }
        const double lobe = grid.periodNs * grid.periodNs / span; // one turn of the longest difference
        double bestPeriod = grid.periodNs, bestStrength = 0;
        for (int k = -40; k <= 40; ++k) {
            const double p = grid.periodNs + lobe * k / 20.0;
            const double s = fit(longer, p);
            if (s > bestStrength) {
                bestStrength = s;
                bestPeriod = p;
            }
        }
        // Where the pad's own clock wanders too much for the longer spans, the shorter one holds
        // (late-stamped events weaken the longer spans' fit no more than the neighbours').
        if (bestStrength < kNearlyAsWell * grid.strength)
            break;
        grid.periodNs = bestPeriod;
    }
    return grid;
}

double pressPhase(const ReportGrid& grid, const QList<qint64>& arrivalsNs, qsizetype own, double pressNs) {
    if (!grid.found || own < 0 || own >= arrivalsNs.size())
        return -1.0;
    const qint64 origin = arrivalsNs[own];
    std::complex<double> sum = 0;
    int near = 0;
    for (qsizetype j = 0; j < arrivalsNs.size(); ++j) {
        const qint64 d = arrivalsNs[j] - origin;
        if (j == own || d < -250'000'000 || d > 250'000'000)
            continue;
        const double turns = double(d) / grid.periodNs;
        const double a = 2.0 * std::numbers::pi * (turns - std::floor(turns));
        sum += std::complex<double>(std::cos(a), std::sin(a));
        ++near;
    }
    if (near == 0)
        return -1.0;
    // The grid's moment nearest `origin`, then the press's place after the grid moment before it.
    const double gridNs = double(origin) + std::arg(sum) / (2.0 * std::numbers::pi) * grid.periodNs;
    const double turns = (pressNs - gridNs) / grid.periodNs;
    return turns - std::floor(turns);
}
