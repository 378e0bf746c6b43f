#pragma once

// A stick and a trigger as pad firmware shapes them: where the hand puts them in, the raw values
// the pad reports out. The virtual-pad shim plays its pads through these models, and the stick
// check's figure tests make their reports with them, so both check the figures against the same
// pad. Plain C++: the shim links no Qt.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace padmodel {

// A stick. Inside the inner dead zone (round: on the radius; square: on each axis alone) the
// output is 0. Leaving it, the output starts at `land` (at the dead zone's own edge when negative:
// it follows the hand from there) and grows linearly to full scale where the hand reaches `outer`,
// beyond which it stays at full scale (the outer dead zone). Values are rounded to multiples of
// `quantum` raw units. When let go from the edge, the stick swings past the centre by `snap` of
// full scale, half as far back at every swing, `snapMs` a swing (see snapback()).
struct Stick {
    double deadZone = 0;
    bool square = false;
    double land = -1;
    double outer = 1;
    int quantum = 1;
    double snap = 0;
    int snapMs = 20;
};

inline double shape(const Stick& m, double r) {
    if (r < m.deadZone)
        return 0;
    if (r >= m.outer)
        return 1;
    const double land = m.land < 0 ? m.deadZone : m.land;
    return land + (r - m.deadZone) * (1 - land) / (m.outer - m.deadZone);
}

inline int quantise(const Stick& m, double v) {
    const double q = m.quantum;
    return std::clamp(static_cast<int>(std::lround(v * 32767.0 / q)) * m.quantum, -32768, 32767);
}

// The raw values (SDL's, Y growing downwards) of the stick with the hand at (x, y), normalised,
// y up.
inline std::pair<int, int> output(const Stick& m, double x, double y) {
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
    // Full scale down is -32768 up: negated, it is one past the axis' end.
    return {quantise(m, ox), std::clamp(-quantise(m, oy), -32768, 32767)};
}

// Where the stick is, along the direction it was held in, at swing k after letting go (k = 0 the
// first report on its way back): 0.4 of full scale, then -snap, +snap/2, -snap/4 …, and 0 once a
// swing would be below 1 %. A stick without snapback is back at 0 at once.
inline std::vector<double> snapback(const Stick& m) {
    std::vector<double> swings;
    if (m.snap <= 0)
        return {0.0};
    swings.push_back(0.4);
    for (double s = -m.snap; std::abs(s) >= 0.01; s /= -2)
        swings.push_back(s);
    swings.push_back(0.0);
    return swings;
}

// A trigger of `steps` levels (0 .. steps - 1 over its travel; 0: as fine as SDL reads) that
// reports nothing over the first `deadZone` of its travel and then the level of the hand.
struct Trigger {
    int steps = 0;
    double deadZone = 0;
};

// The trigger's value as SDL's game-controller interface reports it (0..32767) for a pull of t
// (0..1).
inline int reading(const Trigger& m, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < m.deadZone)
        return 0;
    if (m.steps < 2)
        return static_cast<int>(std::lround(t * 32767));
    const long level = std::lround(t * (m.steps - 1));
    return static_cast<int>(std::lround(static_cast<double>(level) * 32767 / (m.steps - 1)));
}

// "dz=0.1,square,land=0.15,outer=0.85,q=256,snap=0.24,snapms=40" for a stick, "steps=64,dz=0.1"
// for a trigger; unknown keys are ignored.
inline std::vector<std::pair<std::string, std::string>> keyValues(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        const std::size_t eq = item.find('=');
        if (!item.empty())
            pairs.emplace_back(item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
        start = end + 1;
    }
    return pairs;
}

inline Stick parseStick(const std::string& text) {
    Stick m;
    for (const auto& [key, value] : keyValues(text)) {
        const double v = std::atof(value.c_str());
        if (key == "dz")
            m.deadZone = v;
        else if (key == "square")
            m.square = value.empty() || v != 0;
        else if (key == "land")
            m.land = v;
        else if (key == "outer")
            m.outer = v > 0 ? v : 1;
        else if (key == "q")
            m.quantum = std::max(1, static_cast<int>(v));
        else if (key == "snap")
            m.snap = v;
        else if (key == "snapms")
            m.snapMs = std::max(1, static_cast<int>(v));
    }
    return m;
}

inline Trigger parseTrigger(const std::string& text) {
    Trigger m;
    for (const auto& [key, value] : keyValues(text)) {
        if (key == "steps")
            m.steps = std::max(0, std::atoi(value.c_str()));
        else if (key == "dz")
            m.deadZone = std::atof(value.c_str());
    }
    return m;
}

} // namespace padmodel
