#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One finished measurement as the history keeps it.
//
// `figures` holds the numbers its page showed, under the keys of figureKeys(kind) (run_kinds.h), in
// the units the page shows them (Hz, ms, axis units, % of full scale); a figure not measured is
// null. `samples` holds the raw data the figures came from, so that a view can be drawn again:
//   "pollrate"  the true interval of every sample received, ms, in index order; its figures also
//               hold "ratesByPadClock" (true: the median rate and class went by the pad's own
//               clock) and, for a run timed at rest on both clocks, "padClockRateHz" and
//               "clockDifferenceSdMs"
//   "pace"      one array per table entry: [pace, left X, left Y, right X, right Y, speed]
//   "stick"     the largest radius of every 10° sector (negative: not reached), 0..1; a trigger's
//               run (method "leftTrigger" or "rightTrigger") none (history/stick_measures.h)
//   "buttons"   one object per button the pad has, {button, label, checked, chatter}, then one per
//               trigger it has, {trigger: "left"/"right", label, checked, rest, max (% of travel), full
//               (full travel reached), deadZone (it rests beyond the band of a trigger at rest)};
//               runs stored before those two flags lack them
//   "latency"   one array per press of a pad run: [id, press verdict, press ms, release verdict,
//               release ms, bound ms, phase], the verdicts "timed", "early", "missed", "notMade",
//               the ms null where there is none, the phase (0..1) -1 where there is none
// `details` holds what else a view needs to draw the run as its page did:
//   "pollrate"  "indexes": the sampler's index of each sample, only when some were lost;
//               "floor": the sampler's floor line, {medianUs, p99Us, maxUs, counterHz} and, when it
//               told them, the priority it ran at and the one it asked for {priority, priorityAsked};
//               a run timed at rest: "clock", "pad" when the pad stamps its own time, "sdl" when
//               SDL makes the stamps up, "notKept" for a run an earlier version stored without it;
//               with "pad", "padIntervals": the pad clock's interval of each sample (null: none)
//   "stick"     "deadZone": the eight pushes of a dead-zone measurement; a trigger's run "trigger":
//               its rest, largest and first values (history/stick_measures.h)
//   "latency"   "button" (SDL's number) and "buttonLabel"; "gridNs": the report interval found
//               (absent: none); "selfTest": the self-test the run counted on, {rigPressUs,
//               rigReleaseUs, lineMs, boundMs}
struct RunRecord {
    qint64 id = 0;        // given by the store; 0 before the run is stored
    QDateTime finishedAt; // UTC
    QString kind;
    QString padName;
    QString padIdentity;
    // How the run was made: the tested axis of a pace run ("lsX" …), the stick of a stick check
    // ("left", "right"), "joystick" for a button check of a device SDL has no mapping for (its raw
    // buttons by number), the connection of a latency run as the user named it ("cable",
    // "bluetooth", "dongle"), "" otherwise.
    QString method;
    int sampleCount = 0;
    QJsonObject figures;
    QJsonArray samples;
    QJsonObject details;
    QString note;

    // The first figure of the kind: the median report rate, the average step, the largest drift,
    // the buttons and triggers checked; NaN when it was not measured.
    [[nodiscard]] double headline() const;
};

namespace runkind {
inline const QString pollrate = QStringLiteral("pollrate");
inline const QString pace = QStringLiteral("pace");
inline const QString stick = QStringLiteral("stick");
inline const QString buttons = QStringLiteral("buttons");
inline const QString latency = QStringLiteral("latency");
} // namespace runkind

// Every figure a kind keeps, in the order of the history's exports; the first is the headline.
[[nodiscard]] QList<QString> figureKeys(const QString& kind);
