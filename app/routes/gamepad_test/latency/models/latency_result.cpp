#include "latency_result.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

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
// The turn is the one under which the latency falls most steadily with the phase, by rank (so that
// a press a stalled machine delayed does not pull it).
void alignPhases(QList<LatencySample>& samples) {
    QList<LatencySample*> phased;
    for (LatencySample& s : samples) {
        if (s.press == Verdict::timed && s.pressPhase >= 0)
            phased << &s;
    }
    const qsizetype n = phased.size();
    if (n < 8)
        return;
    // The latencies' ranks do not depend on the turn; the phases' do.
    std::vector<qsizetype> byLatency(static_cast<std::size_t>(n));
    std::iota(byLatency.begin(), byLatency.end(), 0);
    std::sort(byLatency.begin(), byLatency.end(),
              [&](qsizetype a, qsizetype b) { return phased[a]->pressMs < phased[b]->pressMs; });
    std::vector<double> latencyRank(static_cast<std::size_t>(n));
    for (qsizetype r = 0; r < n; ++r)
        latencyRank[std::size_t(byLatency[std::size_t(r)])] = double(r);
    std::vector<qsizetype> byPhase(static_cast<std::size_t>(n));
    double bestTurn = 0, bestCorrelation = 2;
    for (int k = 0; k < 200; ++k) {
        const double turn = k / 200.0;
        const auto turned = [&](qsizetype i) {
            return phased[i]->pressPhase - turn - std::floor(phased[i]->pressPhase - turn);
        };
        std::iota(byPhase.begin(), byPhase.end(), 0);
        std::sort(byPhase.begin(), byPhase.end(), [&](qsizetype a, qsizetype b) { return turned(a) < turned(b); });
        double sum = 0;
        for (qsizetype r = 0; r < n; ++r)
            sum += double(r) * latencyRank[std::size_t(byPhase[std::size_t(r)])];
        // Spearman's coefficient from the sum of rank products.
        const double mean = double(n - 1) / 2.0;
        const double correlation = (sum / double(n) - mean * mean) / ((double(n) * double(n) - 1.0) / 12.0);
        if (correlation < bestCorrelation) {
            bestCorrelation = correlation;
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
