#pragma once

// Pads for the figures' tests: the shim's stick model (tests/support/pad_model.h) moved by a hand
// as the tests say, giving the reports a pad would make.

#include "pad_model.h"

#include "routes/gamepad_test/stick_check/models/dead_zone.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace stickmodel {

using Model = padmodel::Stick;

// The report of a hand at (x, y), normalised, y up.
inline stick::StickReport report(const Model& m, std::int64_t ms, double x, double y) {
    const auto [rawX, rawY] = padmodel::output(m, x, y);
    return {ms, rawX, rawY};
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
