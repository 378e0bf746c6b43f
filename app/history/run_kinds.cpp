#include "run_kinds.h"

#include "catalogue/s.h"
#include "history/run_figures.h"
#include "history/stick_measures.h"
#include "routes/gamepad_test/stick_check/models/stick_figures.h"

#include <cmath>
#include <limits>

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();
const QString separator = QStringLiteral(" · ");

double figureOf(const RunRecord& run, const QString& key) {
    const QJsonValue value = run.figures.value(key);
    return value.isDouble() ? value.toDouble() : none;
}

bool has(const RunRecord& run, const QString& key) {
    return std::isfinite(figureOf(run, key));
}

// "Max offset 3.3 %": a figure's label and text.
QString labelled(const QString& key, double value) {
    return figureLabel(key) + u' ' + figureText(key, value);
}

// "1000 samples", or "998 of 1000 samples" when some were lost; the run's count when it does not
// tell what it received.
QString samplesText(const S& s, const RunRecord& run) {
    const double received = figureOf(run, QStringLiteral("received"));
    if (!std::isfinite(received) || int(received) == run.sampleCount)
        return s.historySamples().arg(run.sampleCount);
    return s.historySamplesOf().arg(int(received)).arg(run.sampleCount);
}

// ---- report rate -------------------------------------------------------------------------------

bool atRest(const RunRecord& run) {
    return run.method == QLatin1String("sensor");
}

bool byPadClock(const RunRecord& run) {
    return run.figures.value(QStringLiteral("ratesByPadClock")).toBool();
}

QString pollrateMethod(const RunRecord& run) {
    const S s;
    // Runs from before the sensor method have no method: they were timed by the stick.
    if (!atRest(run))
        return s.methodStick();
    return s.methodSensor() + separator + (byPadClock(run) ? s.historyPadClock() : s.historyComputerClock());
}

RunSummary pollrateSummary(const RunRecord& run) {
    const S s;
    RunSummary summary;
    const double median = figureOf(run, QStringLiteral("medianRateHz"));
    if (std::isfinite(median))
        summary.headline = s.historyMedianHeadline().arg(
            figureText(QStringLiteral("medianRateHz"), median),
            figureText(QStringLiteral("standardRateHz"), figureOf(run, QStringLiteral("standardRateHz"))));
    else
        summary.headline = labelled(QStringLiteral("rateHz"), figureOf(run, QStringLiteral("rateHz")));
    summary.detail = pollrateMethod(run) + separator + samplesText(s, run);
    return summary;
}

QString pollrateNote(const RunRecord& older, const RunRecord& newer) {
    const S s;
    if (atRest(older) != atRest(newer))
        return s.historyMethodsDiffer();
    if (atRest(older) && byPadClock(older) != byPadClock(newer))
        return s.historyClocksDiffer();
    return {};
}

// ---- pace --------------------------------------------------------------------------------------

QString paceMethod(const RunRecord& run) {
    const S s;
    if (run.method == QLatin1String("lsY"))
        return s.lsY();
    if (run.method == QLatin1String("rsX"))
        return s.rsX();
    if (run.method == QLatin1String("rsY"))
        return s.rsY();
    return s.lsX();
}

RunSummary paceSummary(const RunRecord& run) {
    const S s;
    return {labelled(QStringLiteral("avgPace"), figureOf(run, QStringLiteral("avgPace"))) + separator +
                labelled(QStringLiteral("singleLevelAvg"), figureOf(run, QStringLiteral("singleLevelAvg"))),
            paceMethod(run) + separator + samplesText(s, run)};
}

// ---- stick check -------------------------------------------------------------------------------

QString stickMethod(const RunRecord& run) {
    const S s;
    if (run.method == stickmeasures::leftTrigger)
        return s.triggerLeft();
    if (run.method == stickmeasures::rightTrigger)
        return s.triggerRight();
    return run.method == QLatin1String("right") ? s.rightStick() : s.leftStick();
}

QString stickTitle(const RunRecord& run) {
    return S().stickCheck() + separator + stickMethod(run);
}

// A range measurement was begun: its extremes are kept from the first position on.
bool swept(const RunRecord& run) {
    return has(run, QStringLiteral("minX")) || figureOf(run, QStringLiteral("sectorsReached")) > 0 ||
           figureOf(run, QStringLiteral("turns")) > 0;
}

// "Circularity error 4.5 %" once every sector was reached, else "Sectors 30/36 · Incomplete".
QString rangeText(const S& s, const RunRecord& run) {
    const double error = figureOf(run, QStringLiteral("circularityError"));
    if (std::isfinite(error))
        return labelled(QStringLiteral("circularityError"), error);
    return s.sectors() + u' ' +
           QString::number(std::llround(std::isfinite(figureOf(run, QStringLiteral("sectorsReached")))
                                            ? figureOf(run, QStringLiteral("sectorsReached"))
                                            : 0.0)) +
           u'/' + QString::number(stick::kSectors) + separator + s.incomplete();
}

// "Dead zones round · 10.2 % … 10.6 %": the shape and the axis directions' smallest and largest.
QString deadZoneText(const S& s, const RunRecord& run) {
    const int shape = int(std::llround(figureOf(run, QStringLiteral("deadZoneShape"))));
    double least = qInf();
    double most = -qInf();
    for (const QString& direction : stickmeasures::axisDirections()) {
        const double value = figureOf(run, QStringLiteral("deadZone") + direction);
        least = std::min(least, value);
        most = std::max(most, value);
    }
    const QString key = QStringLiteral("deadZoneRight");
    return s.deadZoneCheck() + u' ' +
           (shape == 3   ? s.deadZoneSquare()
            : shape == 2 ? s.deadZoneRound()
                         : s.deadZoneNoShape()) +
           separator + figureText(key, least) + QStringLiteral(" … ") + figureText(key, most);
}

// "Overshoot 29.7 % · Settle time 160 ms".
QString snapbackText(const S& s, const RunRecord& run) {
    const double settle = figureOf(run, QStringLiteral("snapbackSettleMs"));
    return labelled(QStringLiteral("snapbackOvershoot"), figureOf(run, QStringLiteral("snapbackOvershoot"))) +
           separator +
           (std::isfinite(settle)
                ? labelled(QStringLiteral("snapbackSettleMs"), settle)
                : s.snapbackSettle() + u' ' + s.snapbackNotSettled().arg(stick::kSettleTimeoutMs / 1000));
}

// "Effective bits 8.0 · Distinct values 256", "Levels 256 · Travel before it reports 0.4 %".
RunSummary triggerSummary(const S& s, const RunRecord& run) {
    const QString bits = figureText(QStringLiteral("triggerBits"), figureOf(run, QStringLiteral("triggerBits")));
    const bool finer = figureOf(run, QStringLiteral("triggerFiner")) > 0;
    return {s.triggerBits() + u' ' + (finer ? s.triggerAtLeast().arg(bits) : bits) + separator +
                labelled(QStringLiteral("triggerDistinct"), figureOf(run, QStringLiteral("triggerDistinct"))),
            labelled(QStringLiteral("triggerLevels"), figureOf(run, QStringLiteral("triggerLevels"))) + separator +
                labelled(QStringLiteral("triggerTravel"), figureOf(run, QStringLiteral("triggerTravel")))};
}

RunSummary stickSummary(const RunRecord& run) {
    const S s;
    if (stickmeasures::isTrigger(run.method))
        return triggerSummary(s, run);
    const double driftMax = figureOf(run, QStringLiteral("driftMax"));
    const bool centred = std::isfinite(driftMax);
    const bool ranged = swept(run);
    RunSummary summary;
    if (centred) {
        summary.headline = labelled(QStringLiteral("driftMax"), driftMax) + separator +
                           (driftMax <= stick::kDriftLimitPercent ? s.noDrift() : s.drifting());
        summary.detail = ranged ? rangeText(s, run)
                                : s.centreCheck() + separator +
                                      labelled(QStringLiteral("driftMean"), figureOf(run, QStringLiteral("driftMean")));
    } else if (ranged) {
        summary.headline = rangeText(s, run);
        summary.detail = labelled(QStringLiteral("turns"), figureOf(run, QStringLiteral("turns")));
    }
    // The dead zones and snapback: the headline when nothing else was measured, else beside the
    // detail.
    QStringList more;
    if (has(run, QStringLiteral("deadZoneRight")))
        more << deadZoneText(s, run);
    if (has(run, QStringLiteral("snapbackOvershoot")))
        more << snapbackText(s, run);
    if (summary.headline.isEmpty() && !more.isEmpty())
        summary.headline = more.takeFirst();
    if (!more.isEmpty())
        summary.detail += (summary.detail.isEmpty() ? QString() : separator) + more.join(separator);
    if (summary.headline.isEmpty())
        summary.headline = QStringLiteral("----");
    return summary;
}

// A stick's run beside a trigger's: nothing they measured compares.
QString stickNote(const RunRecord& older, const RunRecord& newer) {
    return stickmeasures::isTrigger(older.method) != stickmeasures::isTrigger(newer.method)
               ? S().historyStickOrTrigger()
               : QString();
}

// ---- button check ------------------------------------------------------------------------------

RunSummary buttonsSummary(const RunRecord& run) {
    const S s;
    const auto count = [&](const QString& key) {
        const double value = figureOf(run, key);
        return std::isfinite(value) ? QString::number(std::llround(value)) : QStringLiteral("----");
    };
    return {s.buttonsChecked().arg(count(QStringLiteral("checked")), count(QStringLiteral("total"))),
            s.buttonsChatter() + u' ' + count(QStringLiteral("chatter"))};
}

// ---- latency ----------------------------------------------------------------------------------

QString connectionText(const S& s, const QString& connection) {
    return connection == QLatin1String("bluetooth") ? s.connectionBluetooth()
           : connection == QLatin1String("dongle")  ? s.connectionDongle()
                                                    : s.connectionCable();
}

QString latencyMethod(const RunRecord& run) {
    return connectionText(S(), run.method);
}

// (The list reads runs without their details, so the button stays for the opened run.)
QString latencyTitle(const RunRecord&) {
    return S().latencyStoredTitle();
}

RunSummary latencySummary(const RunRecord& run) {
    const S s;
    return {s.historyLatencyHeadline().arg(
                figureText(QStringLiteral("pressMedianMs"), figureOf(run, QStringLiteral("pressMedianMs"))),
                figureText(QStringLiteral("releaseMedianMs"), figureOf(run, QStringLiteral("releaseMedianMs")))),
            s.historyLatencyDetail().arg(run.sampleCount).arg(connectionText(s, run.method))};
}

QString latencyNote(const RunRecord& older, const RunRecord& newer) {
    return older.method != newer.method ? S().historyConnectionsDiffer() : QString();
}

QString noMethod(const RunRecord&) {
    return {};
}

QString noNote(const RunRecord&, const RunRecord&) {
    return {};
}

} // namespace

const QList<RunKindInfo>& runKinds() {
    static const QList<RunKindInfo> kinds{
        {runkind::pollrate,
         {QStringLiteral("medianRateHz"), QStringLiteral("standardRateHz"), QStringLiteral("ratesByPadClock"),
          QStringLiteral("received"), QStringLiteral("rateHz"), QStringLiteral("meanMs"), QStringLiteral("minMs"),
          QStringLiteral("maxMs"), QStringLiteral("outliers"), QStringLiteral("longIntervals"),
          QStringLiteral("bunchedIntervals")},
         {QStringLiteral("medianRateHz"), QStringLiteral("standardRateHz"), QStringLiteral("received"),
          QStringLiteral("rateHz"), QStringLiteral("outliers"), QStringLiteral("longIntervals"),
          QStringLiteral("bunchedIntervals")},
         [](const RunRecord&) { return S().pollRateTest(); },
         pollrateSummary,
         pollrateMethod,
         pollrateNote},
        {runkind::pace,
         {QStringLiteral("avgPace"), QStringLiteral("minPace"), QStringLiteral("maxPace"),
          QStringLiteral("singleLevel"), QStringLiteral("singleLevelAvg"), QStringLiteral("received")},
         {QStringLiteral("avgPace"), QStringLiteral("minPace"), QStringLiteral("maxPace"),
          QStringLiteral("singleLevel"), QStringLiteral("singleLevelAvg")},
         [](const RunRecord&) { return S().paceTest(); },
         paceSummary,
         paceMethod,
         noNote},
        {runkind::stick,
         QList<QString>{QStringLiteral("driftMax"), QStringLiteral("driftMean"), QStringLiteral("circularityError"),
                        QStringLiteral("sectorsReached"), QStringLiteral("turns"), QStringLiteral("minX"),
                        QStringLiteral("maxX"), QStringLiteral("minY"), QStringLiteral("maxY")} +
             stickmeasures::stickKeys() + stickmeasures::triggerKeys(),
         // Of the dead zones, snapback and triggers the figures that a run measured: a comparison
         // leaves out a measurement that neither run made.
         QList<QString>{QStringLiteral("driftMax"), QStringLiteral("driftMean"), QStringLiteral("circularityError"),
                        QStringLiteral("sectorsReached"), QStringLiteral("turns")} +
             stickmeasures::comparedKeys(),
         stickTitle, stickSummary, stickMethod, stickNote},
        {runkind::buttons,
         {QStringLiteral("checked"), QStringLiteral("total"), QStringLiteral("chatter"), QStringLiteral("leftMax"),
          QStringLiteral("rightMax"), QStringLiteral("leftRest"), QStringLiteral("rightRest")},
         {QStringLiteral("checked"), QStringLiteral("chatter"), QStringLiteral("leftMax"), QStringLiteral("rightMax"),
          QStringLiteral("leftRest"), QStringLiteral("rightRest")},
         [](const RunRecord&) { return S().buttonsTest(); },
         buttonsSummary,
         noMethod,
         noNote},
        {runkind::latency,
         {QStringLiteral("pressMedianMs"),   QStringLiteral("pressMinMs"),    QStringLiteral("pressMeanMs"),
          QStringLiteral("pressSdMs"),       QStringLiteral("pressP90Ms"),    QStringLiteral("pressP95Ms"),
          QStringLiteral("pressP99Ms"),      QStringLiteral("pressIqrMs"),    QStringLiteral("pressMaxMs"),
          QStringLiteral("releaseMedianMs"), QStringLiteral("releaseMinMs"),  QStringLiteral("releaseMeanMs"),
          QStringLiteral("releaseSdMs"),     QStringLiteral("releaseP90Ms"),  QStringLiteral("releaseP95Ms"),
          QStringLiteral("releaseP99Ms"),    QStringLiteral("releaseIqrMs"),  QStringLiteral("releaseMaxMs"),
          QStringLiteral("pressOnTime"),     QStringLiteral("releaseOnTime"), QStringLiteral("earlyPresses"),
          QStringLiteral("missedPresses"),   QStringLiteral("earlyReleases"), QStringLiteral("missedReleases"),
          QStringLiteral("notMade"),         QStringLiteral("boundMs"),       QStringLiteral("reportRateHz"),
          QStringLiteral("driftPpm")},
         {QStringLiteral("pressMedianMs"), QStringLiteral("pressP95Ms"), QStringLiteral("pressP99Ms"),
          QStringLiteral("pressSdMs"), QStringLiteral("releaseMedianMs"), QStringLiteral("releaseP95Ms"),
          QStringLiteral("earlyPresses"), QStringLiteral("missedPresses"), QStringLiteral("boundMs"),
          QStringLiteral("reportRateHz")},
         latencyTitle,
         latencySummary,
         latencyMethod,
         latencyNote},
    };
    return kinds;
}

const RunKindInfo* runKindInfo(const QString& kind) {
    for (const RunKindInfo& info : runKinds()) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

RunSummary runSummary(const RunRecord& run) {
    const RunKindInfo* info = runKindInfo(run.kind);
    return info ? info->summary(run) : RunSummary{QStringLiteral("----"), {}};
}

QString runTitle(const RunRecord& run) {
    const RunKindInfo* info = runKindInfo(run.kind);
    return info ? info->title(run) : run.kind;
}

QString runMethodText(const RunRecord& run) {
    const RunKindInfo* info = runKindInfo(run.kind);
    return info ? info->method(run) : QString();
}

QString comparisonNote(const RunRecord& older, const RunRecord& newer) {
    const RunKindInfo* info = runKindInfo(older.kind);
    return info && older.kind == newer.kind ? info->comparisonNote(older, newer) : QString();
}
