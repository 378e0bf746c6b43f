// How exactly the latency page recovers a latency it cannot see: the rig emulator presses a virtual
// pad's button with a delay of known distribution (the pad's processing, the next of its reports on
// a fixed grid, the way to the computer), over a serial line that is quick, jittery or lossy, and
// the page's holder runs the self-test and a pad run through the real sampler, as the app does.
// For each pad and line: the injected median, P95 and P99 beside the recovered ones, their error,
// the bound the page states, and how far the rig's edges really were, once mapped, from where the
// emulator made them (the mapping's own error, which the bound must cover).
//
// Usage: bench_latency_recovery [runs=2] [presses=300] [--page-schedule]
// (runs per row; presses per pad run; the page's own schedule instead of a quick one)
#include "latency_loop.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double h = double(v.size() - 1) * p;
    const auto lo = std::size_t(std::floor(h));
    return lo + 1 < v.size() ? v[lo] + (h - double(lo)) * (v[lo + 1] - v[lo]) : v[lo];
}

struct Pad {
    const char* name;
    int processUs, periodUs, transportUs;
};

struct Line {
    const char* name;
    int delayUs, jitterUs;
    double drop, garble;
};

struct Row {
    std::vector<double> injected, recovered, mappingErrorUs, bounds;
    int early = 0, missed = 0, notPressed = 0, failed = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int presses = argc > 2 ? std::max(20, std::atoi(argv[2])) : 300;
    const bool pageSchedule = argc > 3 && std::strcmp(argv[3], "--page-schedule") == 0;

    const Pad pads[] = {{"1 kHz pad (3 ms + U(0,1) + 0.2)", 3000, 1000, 200},
                        {"125 Hz pad (1 ms + U(0,8) + 0.5)", 1000, 8000, 500},
                        {"8 kHz pad (0.5 ms + U(0,0.125) + 0.1)", 500, 125, 100}};
    const Line lines[] = {{"quick line (60 us)", 60, 0, 0, 0},
                          {"jittery line (150 us + U(0,900))", 150, 900, 0, 0},
                          {"lossy line (100 us + U(0,300), 0.01 % lost, 0.01 % garbled)", 100, 300, 0.0001, 0.0001}};

    std::printf("latency recovery: %d runs per row, %d presses a run (%s schedule), figures pooled over the runs\n",
                runs, presses, pageSchedule ? "the page's" : "a quick");
    std::printf("injected = the emulator's delay from the rig's edge to the pad's report reaching this computer;\n"
                "recovered = what the page reports; map err = |mapped edge - true edge|, all presses; bound = the\n"
                "page's stated bound (median and largest over the runs). ms unless marked.\n\n");
    std::printf("%-38s %-56s %7s %7s %7s | %7s %7s %7s | %7s %7s %7s | %7s %7s | %8s %8s | %s\n", "pad", "line",
                "inj med", "inj p95", "inj p99", "rec med", "rec p95", "rec p99", "err med", "err p95", "err p99",
                "bound", "max bd", "map p99", "map max", "early/missed/lost");
    for (const Pad& pad : pads) {
        for (const Line& line : lines) {
            Row row;
            for (int r = 0; r < runs; ++r) {
                RigEmulatorOptions o;
                o.padProcessUs = pad.processUs;
                o.padPeriodUs = pad.periodUs;
                o.padTransportUs = pad.transportUs;
                o.lineDelayUs = line.delayUs;
                o.lineJitterUs = line.jitterUs;
                o.dropByte = line.drop;
                o.garbleByte = line.garble;
                o.driftPpm = r % 2 ? -80.0 : 45.0;
                o.seed = quint64(r + 1);
                LatencyLoop loop(o, !pageSchedule);
                if (!loop.started || !loop.selfTest() || !loop.padRun(presses)) {
                    ++row.failed;
                    std::fprintf(stderr, "%s, %s, run %d: %s\n", pad.name, line.name, r + 1,
                                 qPrintable(loop.holder->notice()));
                    continue;
                }
                const LatencyOutcome& out = loop.holder->outcome();
                const QList<RigEmulator::Press> injected = loop.padRunPresses();
                for (const LatencySample& s : out.samples) {
                    const RigEmulator::Press& p = injected[qsizetype(s.id - 1)];
                    if (s.press != Verdict::timed || p.pressLatencyNs < 0)
                        continue;
                    row.injected.push_back(p.pressLatencyNs / 1e6);
                    row.recovered.push_back(s.pressMs);
                    const PressRecord& rec = loop.holder->run().records()[qsizetype(s.id - 1)];
                    const double mapped = double(*rec.answerDownNs) - s.pressMs * 1e6;
                    row.mappingErrorUs.push_back(std::abs(mapped - double(p.downNs)) / 1000.0);
                }
                row.bounds.push_back(out.boundMs);
                row.early += out.earlyPresses;
                row.missed += out.missedPresses;
                row.notPressed += out.notPressed;
            }
            const auto fig = [](const std::vector<double>& v, double p) { return percentile(v, p); };
            std::printf(
                "%-38s %-56s %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f | %+7.3f %+7.3f %+7.3f | %7.3f %7.3f | %6.1fus "
                "%6.1fus | %d/%d/%d%s\n",
                pad.name, line.name, fig(row.injected, 0.5), fig(row.injected, 0.95), fig(row.injected, 0.99),
                fig(row.recovered, 0.5), fig(row.recovered, 0.95), fig(row.recovered, 0.99),
                fig(row.recovered, 0.5) - fig(row.injected, 0.5), fig(row.recovered, 0.95) - fig(row.injected, 0.95),
                fig(row.recovered, 0.99) - fig(row.injected, 0.99), fig(row.bounds, 0.5),
                row.bounds.empty() ? NAN : *std::max_element(row.bounds.begin(), row.bounds.end()),
                fig(row.mappingErrorUs, 0.99),
                row.mappingErrorUs.empty() ? NAN
                                           : *std::max_element(row.mappingErrorUs.begin(), row.mappingErrorUs.end()),
                row.early, row.missed, row.notPressed,
                row.failed ? qPrintable(QStringLiteral("  (%1 runs failed)").arg(row.failed)) : "");
            std::fflush(stdout);
        }
    }
    return 0;
}
