#pragma once

// A stick as pad firmware shapes it, for the figures' tests: the hand's position in, the raw values
// the pad reports out. The same model as the virtual-pad shim's (tests/support/padshim.cpp).
//
// Inside the inner dead zone (round: on the radius; square: on each axis alone) the output is 0.
// Leaving it, the output starts at `land` (the dead zone's own edge when negative: it follows the
// hand from there) and grows linearly to full scale where the hand reaches `outer` (beyond which
// it stays at full scale: the outer dead zone). Values are rounded to multiples of `quantum`.

#include "routes/gamepad_test/stick_check/models/dead_zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace stickmodel {

struct Model {
    double deadZone = 0;
    bool square = false;
    double land = -1;
    double outer = 1;
    int quantum = 1;
};

inline double shape(const Model& m, double r) {
    if (r < m.deadZone)
        return 0;
    if (r >= m.outer)
        return 1;
    const double land = m.land < 0 ? m.deadZone : m.land;
    return land + (r - m.deadZone) * (1 - land) / (m.outer - m.deadZone);
}

inline int raw(const Model& m, double v) {
    const double q = m.quantum;
    return std::clamp(static_cast<int>(std::lround(v * 32767.0 / q) * m.quantum), -32768, 32767);
}

// The report of a hand at (x, y), normalised, y up.
inline stick::StickReport report(const Model& m, std::int64_t ms, double x, double y) {
    double ox = 0;
    double oy = 0;
    if (m.square) {
        ox = std::copysign(shape(m, std::abs(x)), x);
        oy = std::copysign(shape(m, std::abs(y)), y);
    } else if (const double r = std::hypot(x, y); r > 0) {
        const double s = shape(m, r);
        ox = x / r * s;
        oy = y / r * s;
    }
    return {ms, raw(m, ox), -raw(m, oy)};
}

// A steady push from the centre out to `reach` (hand radius) towards `degrees`, in `ticks` ticks
// `tickMs` apart, then let go: back to the centre in one tick. A pad reports only a change, so a
// tick whose values equal the last report's gives none. The first report is the stick at rest.
inline std::vector<stick::StickReport> push(const Model& m, double degrees, int ticks = 1000, double reach = 1.0,
                                            std::int64_t tickMs = 3, std::int64_t startMs = 1000) {
    const double a = degrees * std::numbers::pi / 180.0;
    std::vector<stick::StickReport> reports{report(m, startMs, 0, 0)};
    for (int k = 1; k <= ticks + 1; ++k) {
        const double h = k <= ticks ? reach * k / ticks : 0.0;
        const stick::StickReport r = report(m, startMs + k * tickMs, h * std::cos(a), h * std::sin(a));
        if (r.rawX != reports.back().rawX || r.rawY != reports.back().rawY)
            reports.push_back(r);
    }
    return reports;
}

} // namespace stickmodel
