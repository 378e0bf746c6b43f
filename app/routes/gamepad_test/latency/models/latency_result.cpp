#include "latency_result.h"

#include <algorithm>
#include <cmath>

namespace {

// The answer's latency after the rig's edge, and the verdict on it.
Verdict judge(const std::optional<qint64>& edgeUs, const std::optional<qint64>& answerNs,
              const rig::ClockMapping& mapping, double timeoutMs, double& ms, double& boundMs) {
    if (!edgeUs)
        return Verdict::notPressed;
    boundMs = mapping.boundNsAt(*edgeUs) / 1e6;
    if (!answerNs)
        return Verdict::missed;
    ms = mapping.hostNsAfter(*answerNs, *edgeUs) / 1e6;
    if (ms < -boundMs)
        return Verdict::early;
    return ms > timeoutMs ? Verdict::missed : Verdict::timed;
}

// The grid's phase counts from the moment the pad's reports arrive, which lies one transport after
// the moment the pad reads its buttons. Turned so that phase 0 is that reading: a press right after
// it waits the whole interval, one just before it none, and the latency falls from phase 0 to 1.
// The turn is the one under which the latency falls most steadily with the phase.
void alignPhases(QList<LatencySample>& samples) {
    QList<LatencySample*> phased;
    for (LatencySample& s : samples) {
        if (s.press == Verdict::timed && s.pressPhase >= 0)
            phased << &s;
    }
    if (phased.size() < 8)
        return;
    double bestTurn = 0, bestCorrelation = 1;
    for (int k = 0; k < 100; ++k) {
        const double turn = k / 100.0;
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (const LatencySample* s : phased) {
            const double x = s->pressPhase - turn - std::floor(s->pressPhase - turn);
            sx += x;
            sy += s->pressMs;
            sxx += x * x;
            syy += s->pressMs * s->pressMs;
            sxy += x * s->pressMs;
        }
        const double n = double(phased.size());
        const double cov = sxy - sx * sy / n, vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
        const double r = vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : 0;
        if (r < bestCorrelation) {
            bestCorrelation = r;
            bestTurn = turn;
        }
    }
    for (LatencySample* s : phased)
        s->pressPhase = s->pressPhase - bestTurn - std::floor(s->pressPhase - bestTurn);
}

} // namespace

LatencyOutcome classifyPresses(const QList<PressRecord>& records, const rig::ClockMapping& mapping, bool selfTest,
                               double timeoutMs) {
    LatencyOutcome out;
    out.selfTest = selfTest;
    QList<qint64> arrivals;
    for (const PressRecord& r : records) {
        if (r.answerDownNs)
            arrivals << *r.answerDownNs;
        if (r.answerUpNs)
            arrivals << *r.answerUpNs;
    }
    std::sort(arrivals.begin(), arrivals.end());
    if (!selfTest && mapping.valid)
        out.grid = findReportGrid(arrivals);

    for (const PressRecord& r : records) {
        LatencySample s;
        s.id = r.id;
        double releaseBound = 0;
        if (!mapping.valid) {
            s.press = r.rigDownUs ? Verdict::missed : Verdict::notPressed;
            s.release = r.rigUpUs ? Verdict::missed : Verdict::notPressed;
        } else if (selfTest) {
            // The loop's delay on the rig's own clock; the line's delay through the mapping.
            double serialDown = 0, serialUp = 0;
            s.press = judge(r.inputDownUs, r.answerDownNs, mapping, timeoutMs, serialDown, s.boundMs);
            s.release = judge(r.inputUpUs, r.answerUpNs, mapping, timeoutMs, serialUp, releaseBound);
            if (!r.rigDownUs)
                s.press = Verdict::notPressed;
            else if (!r.inputDownUs)
                s.press = Verdict::missed;
            if (!r.rigUpUs)
                s.release = Verdict::notPressed;
            else if (!r.inputUpUs)
                s.release = Verdict::missed;
            if (s.press == Verdict::timed) {
                s.pressMs = double(*r.inputDownUs - *r.rigDownUs) / 1000.0;
                out.serialMs << serialDown;
            }
            if (s.release == Verdict::timed) {
                s.releaseMs = double(*r.inputUpUs - *r.rigUpUs) / 1000.0;
                out.serialMs << serialUp;
            }
        } else {
            s.press = judge(r.rigDownUs, r.answerDownNs, mapping, timeoutMs, s.pressMs, s.boundMs);
            s.release = judge(r.rigUpUs, r.answerUpNs, mapping, timeoutMs, s.releaseMs, releaseBound);
            if (s.press == Verdict::timed && out.grid.found) {
                const qsizetype own = arrivals.indexOf(*r.answerDownNs);
                s.pressPhase = pressPhase(out.grid, arrivals, own, double(*r.answerDownNs) - s.pressMs * 1e6);
            }
        }
        switch (s.press) {
        case Verdict::timed:
            out.pressMs << s.pressMs;
            out.boundMs = std::max(out.boundMs, s.boundMs);
            break;
        case Verdict::early:
            ++out.earlyPresses;
            break;
        case Verdict::missed:
            ++out.missedPresses;
            break;
        case Verdict::notPressed:
            ++out.notPressed;
            break;
        }
        switch (s.release) {
        case Verdict::timed:
            out.releaseMs << s.releaseMs;
            out.boundMs = std::max(out.boundMs, releaseBound);
            break;
        case Verdict::early:
            ++out.earlyReleases;
            break;
        case Verdict::missed:
            ++out.missedReleases;
            break;
        case Verdict::notPressed:
            break;
        }
        out.samples << s;
    }
    alignPhases(out.samples);
    out.press = computeLatencyFigures(out.pressMs);
    out.release = computeLatencyFigures(out.releaseMs);
    out.serial = computeLatencyFigures(out.serialMs);
    return out;
}
