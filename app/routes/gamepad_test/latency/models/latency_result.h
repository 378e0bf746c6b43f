#pragma once

#include "common/rig/clock_mapping.h"
#include "routes/gamepad_test/latency/models/latency_figures.h"
#include "routes/gamepad_test/latency/models/report_grid.h"

#include <QList>

#include <optional>

// One press of a run as it was recorded: what the rig did (its own stamps) and when the answer
// came (the pad's button event on the performance counter, or in a self-test the line with the
// rig's own input edge).
struct PressRecord {
    quint32 id = 0;
    qint64 commandNs = 0;               // the press command written (host)
    std::optional<qint64> rigDownUs;    // the rig closed the contact (rig, unwrapped)
    std::optional<qint64> rigUpUs;      // and opened it
    std::optional<qint64> answerDownNs; // the press arrived (host)
    std::optional<qint64> answerUpNs;   // the release arrived
    std::optional<qint64> inputDownUs;  // self-test: the rig's input closed (rig)
    std::optional<qint64> inputUpUs;    // and opened
};

// What became of a press or a release.
enum class Verdict {
    timed,      // answered: its latency counts
    early,      // answered before it was made (beyond the mapping's bound): a false trigger
    missed,     // not answered in time
    notPressed, // the rig never made it (the command was lost on the line)
};

struct LatencySample {
    quint32 id = 0;
    Verdict press = Verdict::notPressed;
    Verdict release = Verdict::notPressed;
    double pressMs = 0.0; // for a timed or early one
    double releaseMs = 0.0;
    double boundMs = 0.0; // the mapping's bound at the press
    // Within the pad's report interval (0..1), counted from the moment the pad reads its buttons
    // (so that the latency falls from phase 0 to 1); -1: none.
    double pressPhase = -1.0;
};

// A whole run's verdicts and figures. For a pad run, latency is the time from the rig's edge to
// the pad's event on this computer, mapped through the rig clock's fit. For a self-test it is
// the rig's own delay from its output to its input (both on its clock), and `serial` is how long
// the rig's line with the input edge took to arrive here, the mapping's check: a line that came
// before its stamp (beyond the bound) is early, and the mapping cannot be trusted.
struct LatencyOutcome {
    bool selfTest = false;
    QList<LatencySample> samples;
    QList<double> pressMs; // the timed ones, in press order
    QList<double> releaseMs;
    QList<double> serialMs; // self-test
    LatencyFigures press;
    LatencyFigures release;
    LatencyFigures serial;
    int earlyPresses = 0;
    int missedPresses = 0;
    int earlyReleases = 0;
    int missedReleases = 0;
    int notPressed = 0;
    // The largest bound at any timed press or release, ms.
    double boundMs = 0.0;
    ReportGrid grid;
};

// An answer later than `timeoutMs` after its edge counts as missed.
[[nodiscard]] LatencyOutcome classifyPresses(const QList<PressRecord>& records, const rig::ClockMapping& mapping,
                                             bool selfTest, double timeoutMs = 300.0);
