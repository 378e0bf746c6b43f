#include "clock_comparison.h"

#include "interval_figures.h"

#include <algorithm>
#include <cmath>

namespace {

struct Spread {
    double mean = 0.0;
    double sd = 0.0;
};

Spread spreadOf(const QList<double>& values) {
    Spread s;
    if (values.isEmpty())
        return s;
    for (double v : values)
        s.mean += v;
    s.mean /= double(values.size());
    double squares = 0.0;
    for (double v : values)
        squares += (v - s.mean) * (v - s.mean);
    s.sd = std::sqrt(squares / double(values.size()));
    return s;
}

} // namespace

ClockComparison compareClocks(const QList<double>& computerMs, const QList<double>& padMs) {
    ClockComparison c;
    QList<double> pad;
    QList<double> computer;
    QList<double> difference;
    QList<double> absDifference;
    for (qsizetype i = 0; i < computerMs.size(); ++i) {
        const double p = padMs.value(i, std::nan(""));
        if (!std::isfinite(p) || p <= 0.0 || !std::isfinite(computerMs[i])) {
            ++c.padless;
            continue;
        }
        pad << p;
        computer << computerMs[i];
        difference << computerMs[i] - p;
        absDifference << std::abs(computerMs[i] - p);
    }
    c.pairs = int(pad.size());
    if (c.pairs == 0)
        return c;

    const Spread padSpread = spreadOf(pad);
    const Spread computerSpread = spreadOf(computer);
    const Spread differenceSpread = spreadOf(difference);
    c.padRateHz = 1000.0 / padSpread.mean;
    c.computerRateHz = computerSpread.mean > 0.0 ? 1000.0 / computerSpread.mean : 0.0;
    c.padVariation = padSpread.sd / padSpread.mean;
    c.computerVariation = computerSpread.mean > 0.0 ? computerSpread.sd / computerSpread.mean : 0.0;
    c.differenceMeanMs = differenceSpread.mean;
    c.differenceSdMs = differenceSpread.sd;
    std::sort(absDifference.begin(), absDifference.end());
    c.differenceP99Ms = percentileOfSorted(absDifference, 0.99);

    QList<double> sortedPad = pad;
    std::sort(sortedPad.begin(), sortedPad.end());
    const double padMedian = percentileOfSorted(sortedPad, 0.5);
    c.padSkips = int(std::count_if(pad.cbegin(), pad.cend(), [padMedian](double p) { return p > 1.5 * padMedian; }));

    if (c.padSkips > 0)
        c.verdict = ClockComparison::Verdict::padSkips;
    else if (c.padVariation >= kEvenVariation)
        c.verdict = ClockComparison::Verdict::padUneven;
    else if (c.computerVariation > kUnevenVariation)
        c.verdict = ClockComparison::Verdict::delayedOnWay;
    else
        c.verdict = ClockComparison::Verdict::agree;
    return c;
}
