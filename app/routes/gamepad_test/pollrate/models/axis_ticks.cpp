/*
 * Picks a round step for a chart axis and lists its multiples; both functions allow the same 1e-9
 * slack, so rounding does not lose a label at either end.
 */
#include "axis_ticks.h"

#include <algorithm>
#include <cmath>

double axisTickStep(double min, double max, int maxTicks) {
    const double span = max - min;
    // Written as a negation so that NaN is caught too.
    if (!(span > 0.0) || !std::isfinite(span))
        return 0.0;
    const int intervals = std::max(1, maxTicks - 1);
    const double rough = span / intervals;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    // For 0 to 100 with 5 labels, steps 10 and 20 give 11 and 6, so 50 with 3 is taken.
    for (;;) {
        for (double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * power;
            // +1: both ends may be multiples of the step.
            if (std::floor(max / step + 1e-9) - std::ceil(min / step - 1e-9) + 1 <= maxTicks)
                return step;
        }
        power *= 10.0;
    }
}

QList<double> axisTicks(double min, double max, int maxTicks) {
    const double step = axisTickStep(min, max, maxTicks);
    if (step == 0.0)
        return {min};
    QList<double> ticks;
    const auto first = qint64(std::ceil(min / step - 1e-9));
    const auto last = qint64(std::floor(max / step + 1e-9));
    for (qint64 k = first; k <= last; ++k)
        ticks << (k == 0 ? 0.0 : double(k) * step);
    return ticks;
}
