#include "clock_mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace rig {

qint64 roundTripNs(const PingStamps& ping) {
    return (ping.hostBackNs - ping.hostSentNs) - (ping.rigOutUs - ping.rigInUs) * 1000;
}

namespace {

struct Point {
    double x;    // rig µs since rigRefUs, at the middle of T2 and T3
    double y;    // host ns since hostRefNs, at the middle of T1 and T4
    double half; // half the round trip, ns
};

} // namespace

ClockMapping fitClockMapping(std::span<const PingStamps> pings, const ClockFitOptions& options) {
    ClockMapping m;
    m.pings = int(pings.size());

    // The tightest ping of each stretch of rig time.
    std::map<qint64, const PingStamps*> tightest;
    const PingStamps* first = nullptr;
    qint64 shortest = std::numeric_limits<qint64>::max();
    for (const PingStamps& p : pings) {
        const qint64 rtt = roundTripNs(p);
        if (p.hostBackNs < p.hostSentNs || p.rigOutUs < p.rigInUs || rtt < 0) {
            ++m.refused;
            continue;
        }
        if (!first)
            first = &p;
        shortest = std::min(shortest, rtt);
        const qint64 stretch = (p.rigInUs - first->rigInUs) / std::max<qint64>(options.stretchUs, 1);
        auto [at, fresh] = tightest.try_emplace(stretch, &p);
        if (!fresh && rtt < roundTripNs(*at->second))
            at->second = &p;
    }
    if (!first)
        return m;

    m.rigRefUs = first->rigInUs;
    m.hostRefNs = first->hostSentNs;
    m.shortestRoundTripNs = shortest;
    std::vector<Point> points;
    points.reserve(tightest.size());
    for (const auto& [stretch, p] : tightest) {
        Q_UNUSED(stretch);
        points.push_back({double(p->rigInUs - m.rigRefUs) + double(p->rigOutUs - p->rigInUs) / 2.0,
                          double(p->hostSentNs - m.hostRefNs) + double(p->hostBackNs - p->hostSentNs) / 2.0,
                          double(roundTripNs(*p)) / 2.0});
    }
    m.kept = int(points.size());

    // Weighted least squares; a ping whose round trip is near 0 would take all the weight, so none
    // weighs more than one of 1 µs.
    const auto weight = [](const Point& p) { return 1.0 / std::pow(std::max(p.half, 500.0), 2); };
    double sw = 0, sx = 0, sy = 0;
    for (const Point& p : points) {
        sw += weight(p);
        sx += weight(p) * p.x;
        sy += weight(p) * p.y;
    }
    const double mx = sx / sw, my = sy / sw;
    double sxx = 0, sxy = 0;
    for (const Point& p : points) {
        sxx += weight(p) * (p.x - mx) * (p.x - mx);
        sxy += weight(p) * (p.x - mx) * (p.y - my);
    }
    m.nsPerRigUs = points.size() >= 2 && sxx > 0 ? sxy / sxx : 1000.0;
    m.offsetNs = my - m.nsPerRigUs * mx;
    const auto limitOf = [&m](const Point& p) { return p.half + std::abs(p.y - (m.offsetNs + m.nsPerRigUs * p.x)); };

    // How far the fitted drift can be off: the truth passes through the windows of the first and
    // the last kept ping, the fit within its limits of both.
    const Point& a = points.front();
    const Point& b = points.back();
    m.slackNsPerUs =
        points.size() >= 2 && b.x > a.x ? (limitOf(a) + limitOf(b)) / (b.x - a.x) : options.unknownDriftPpm * 1e-3;

    for (const PingStamps& p : pings) {
        if (p.hostBackNs < p.hostSentNs || p.rigOutUs < p.rigInUs || roundTripNs(p) < 0)
            continue;
        const Point point{double(p.rigInUs - m.rigRefUs) + double(p.rigOutUs - p.rigInUs) / 2.0,
                          double(p.hostSentNs - m.hostRefNs) + double(p.hostBackNs - p.hostSentNs) / 2.0,
                          double(roundTripNs(p)) / 2.0};
        m.limits.push_back({point.x, limitOf(point)});
    }
    std::sort(m.limits.begin(), m.limits.end(), [](const auto& l, const auto& r) { return l.x < r.x; });

    // The largest bound between the first ping and the last: the lower envelope of every ping's
    // limit, from the left and from the right, peaks between two neighbours where the two meet.
    const std::size_t n = m.limits.size();
    std::vector<double> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i)
        left[i] = i == 0 ? m.limits[i].ns
                         : std::min(m.limits[i].ns, left[i - 1] + (m.limits[i].x - m.limits[i - 1].x) * m.slackNsPerUs);
    for (std::size_t i = n; i-- > 0;)
        right[i] = i == n - 1
                       ? m.limits[i].ns
                       : std::min(m.limits[i].ns, right[i + 1] + (m.limits[i + 1].x - m.limits[i].x) * m.slackNsPerUs);
    m.boundNs = std::min(left[0], right[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const double span = (m.limits[i].x - m.limits[i - 1].x) * m.slackNsPerUs;
        const double l = left[i - 1], r = right[i];
        m.boundNs = std::max(m.boundNs, std::min({l + span, r + span, (l + r + span) / 2.0}));
    }
    m.valid = true;
    return m;
}

double ClockMapping::boundNsAt(qint64 rigUs) const {
    const double x = double(rigUs - rigRefUs);
    double best = std::numeric_limits<double>::infinity();
    for (const Limit& l : limits)
        best = std::min(best, l.ns + std::abs(x - l.x) * slackNsPerUs);
    return best;
}

} // namespace rig
