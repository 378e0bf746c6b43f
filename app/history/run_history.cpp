#include "run_history.h"

#include "common/console.h"
#include "common/function/statistics.h"
#include "history/stick_measures.h"
#include "providers/pad_under_test.h"
#include "routes/gamepad_test/buttons/providers/button_check_provider.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QPointer>

#include <array>

#include <cmath>

namespace {

const QString axisNames[] = {QStringLiteral("lsX"), QStringLiteral("lsY"), QStringLiteral("rsX"),
                             QStringLiteral("rsY")};

QJsonValue finiteOrNull(double value) {
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

RunRecord started(const QString& kind, const QString& padName, const QString& padIdentity) {
    RunRecord run;
    run.finishedAt = QDateTime::currentDateTimeUtc();
    run.kind = kind;
    run.padName = padName;
    run.padIdentity = padIdentity;
    return run;
}

} // namespace

RunRecord pollrateRecord(const PollrateProvider& holder, const QString& padName, const QString& padIdentity) {
    RunRecord run = started(runkind::pollrate, padName, padIdentity);
    const PollrateDistribution& distribution = *holder.distribution();
    const QList<double> intervals = holder.pollRate().receivedIntervals();
    const double mean = calculateMean(intervals);
    const double rate = 1000.0 / mean;
    // The median rate and class as the distribution view quotes them (by the pad's clock where it
    // has one), the other figures over this computer's intervals, as the card and the view show them.
    const IntervalFigures& quoted = distribution.rateFigures();
    const IntervalFigures& computer = distribution.figures();
    run.sampleCount = holder.sampleCount();
    run.method = holder.runMethod(); // "stick" or "sensor"
    run.figures = {
        {QStringLiteral("medianRateHz"), quoted.medianRate > 0.0 ? QJsonValue(quoted.medianRate) : QJsonValue()},
        {QStringLiteral("standardRateHz"), quoted.standardRate > 0 ? QJsonValue(quoted.standardRate) : QJsonValue()},
        {QStringLiteral("received"), static_cast<int>(intervals.size())},
        {QStringLiteral("ratesByPadClock"), distribution.ratesByPadClock()},
        {QStringLiteral("rateHz"), std::isfinite(rate) && rate > 0.0 ? QJsonValue(rate) : QJsonValue()},
        {QStringLiteral("meanMs"), finiteOrNull(mean)},
        {QStringLiteral("minMs"), intervals.isEmpty() ? QJsonValue() : QJsonValue(holder.pollRate().min)},
        {QStringLiteral("maxMs"), intervals.isEmpty() ? QJsonValue() : QJsonValue(holder.pollRate().max)},
        {QStringLiteral("outliers"), static_cast<int>(holder.outliers().size())},
        {QStringLiteral("longIntervals"), static_cast<int>(computer.longCount)},
        {QStringLiteral("bunchedIntervals"), static_cast<int>(computer.bunchedCount)},
    };
    // A run timed at rest on the pad's clock too: that rate and the spread between the clocks.
    if (const ClockComparison& clocks = distribution.clocks(); clocks.pairs > 0) {
        run.figures.insert(QStringLiteral("padClockRateHz"), clocks.padRateHz);
        run.figures.insert(QStringLiteral("clockDifferenceSdMs"), clocks.differenceSdMs);
    }
    for (double interval : intervals)
        run.samples.append(interval);

    // What the view needs to draw the run again as the page did.
    const QList<int>& indexes = distribution.indexes();
    bool gaps = false;
    for (qsizetype i = 0; i < indexes.size() && !gaps; ++i)
        gaps = indexes[i] != int(i);
    if (gaps) {
        QJsonArray kept;
        for (int index : indexes)
            kept.append(index);
        run.details.insert(QStringLiteral("indexes"), kept);
    }
    if (const SamplerFloor& floor = distribution.floor(); floor.known) {
        QJsonObject line{{QStringLiteral("medianUs"), floor.loopMedianUs},
                         {QStringLiteral("p99Us"), floor.loopP99Us},
                         {QStringLiteral("maxUs"), floor.loopMaxUs},
                         {QStringLiteral("counterHz"), floor.counterHz}};
        if (!floor.priority.isEmpty()) {
            line.insert(QStringLiteral("priority"), floor.priority);
            line.insert(QStringLiteral("priorityAsked"), floor.priorityAsked);
        }
        run.details.insert(QStringLiteral("floor"), line);
    }
    if (distribution.sensorRun()) {
        run.details.insert(QStringLiteral("clock"),
                           distribution.hasPadClock() ? QStringLiteral("pad") : QStringLiteral("sdl"));
        if (distribution.hasPadClock()) {
            QJsonArray pad;
            for (qsizetype i = 0; i < intervals.size(); ++i)
                pad.append(finiteOrNull(distribution.padIntervals().value(i, std::nan(""))));
            run.details.insert(QStringLiteral("padIntervals"), pad);
        }
    }
    return run;
}

RunRecord paceRecord(const ResolutionProvider& holder, const QString& padName, const QString& padIdentity) {
    RunRecord run = started(runkind::pace, padName, padIdentity);
    run.method = axisNames[std::clamp(holder.testAxis(), 0, 3)];
    run.sampleCount = holder.sampleCount();
    run.figures = {
        {QStringLiteral("avgPace"), holder.avgPace()},
        {QStringLiteral("minPace"), holder.minPace()},
        {QStringLiteral("maxPace"), holder.maxPace()},
        {QStringLiteral("singleLevel"), holder.singleLevel()},
        {QStringLiteral("singleLevelAvg"), holder.singleLevelAvg()},
        {QStringLiteral("received"), holder.samplesIn()},
    };
    for (const PaceState& entry : holder.model().entries)
        run.samples.append(
            QJsonArray{entry.pace, entry.axes[0], entry.axes[1], entry.axes[2], entry.axes[3], entry.speed});
    return run;
}

RunRecord stickRecord(const StickCheckStick& stick, int which, const QString& padName, const QString& padIdentity) {
    RunRecord run = started(runkind::stick, padName, padIdentity);
    run.method = which == 0 ? QStringLiteral("left") : QStringLiteral("right");
    run.sampleCount = stick.sectorCount();
    const bool centred = stick.centreState() == 2;
    const double circularity = stick.circularityError();
    run.figures = {
        {QStringLiteral("driftMax"), centred ? QJsonValue(stick.driftMax()) : QJsonValue()},
        {QStringLiteral("driftMean"), centred ? QJsonValue(stick.driftMean()) : QJsonValue()},
        {QStringLiteral("circularityError"), circularity >= 0.0 ? QJsonValue(circularity) : QJsonValue()},
        {QStringLiteral("sectorsReached"), stick.sectorsReached()},
        {QStringLiteral("turns"), stick.turns()},
    };
    // The axis extremes, not compared but shown again with the run's plot; none before a range
    // measurement was begun.
    const bool swept = stick.rangeState() != 0;
    for (const auto& [key, value] :
         {std::pair{QStringLiteral("minX"), stick.minX()}, std::pair{QStringLiteral("maxX"), stick.maxX()},
          std::pair{QStringLiteral("minY"), stick.minY()}, std::pair{QStringLiteral("maxY"), stick.maxY()}})
        run.figures.insert(key, swept ? QJsonValue(value) : QJsonValue());
    for (double radius : stick.range().sectorRadii())
        run.samples.append(radius);
    // The dead zones and snapback, once measured; the range's 48-bin figure and full-scale sectors.
    stickmeasures::store(stick, run.figures, run.details);
    return run;
}

RunRecord triggerRecord(const StickCheckTrigger& trigger, int which, const QString& padName,
                        const QString& padIdentity) {
    RunRecord run = started(runkind::stick, padName, padIdentity);
    run.method = which == 0 ? stickmeasures::leftTrigger : stickmeasures::rightTrigger;
    stickmeasures::storeTrigger(trigger, run.figures, run.details);
    return run;
}

RunRecord buttonsRecord(const ButtonCheckProvider& check) {
    RunRecord run = started(runkind::buttons, check.checkedPadName(), check.checkedPadIdentity());
    run.method = check.mapped() ? QString() : QStringLiteral("joystick");
    run.sampleCount = check.totalCount();
    run.figures = {
        {QStringLiteral("checked"), check.checkedCount()},
        {QStringLiteral("total"), check.totalCount()},
        {QStringLiteral("chatter"), check.chatterCount()},
    };
    for (const QVariant& entry : check.buttons()) {
        const QVariantMap button = entry.toMap();
        if (!button.value(QStringLiteral("has")).toBool())
            continue;
        run.samples.append(QJsonObject{
            {QStringLiteral("button"), button.value(QStringLiteral("button")).toInt()},
            {QStringLiteral("label"), button.value(QStringLiteral("label")).toString()},
            {QStringLiteral("checked"), button.value(QStringLiteral("checked")).toBool()},
            {QStringLiteral("chatter"), button.value(QStringLiteral("chatter")).toInt()},
        });
    }
    for (const bool right : {false, true}) {
        const QVariantMap trigger = right ? check.rightTrigger() : check.leftTrigger();
        const QString side = right ? QStringLiteral("right") : QStringLiteral("left");
        const bool has = trigger.value(QStringLiteral("has")).toBool();
        const double rest = trigger.value(QStringLiteral("rest")).toDouble();
        const double max = trigger.value(QStringLiteral("max")).toDouble();
        run.figures.insert(side + QStringLiteral("Rest"), has ? QJsonValue(rest) : QJsonValue());
        run.figures.insert(side + QStringLiteral("Max"), has ? QJsonValue(max) : QJsonValue());
        if (has)
            run.samples.append(QJsonObject{
                {QStringLiteral("trigger"), side},
                {QStringLiteral("label"), trigger.value(QStringLiteral("label")).toString()},
                {QStringLiteral("checked"), trigger.value(QStringLiteral("checked")).toBool()},
                {QStringLiteral("rest"), rest},
                {QStringLiteral("max"), max},
                {QStringLiteral("full"), trigger.value(QStringLiteral("full")).toBool()},
                {QStringLiteral("deadZone"), trigger.value(QStringLiteral("deadZone")).toBool()},
            });
    }
    return run;
}

RunHistory::RunHistory(const QString& path, QObject* parent) : QObject(parent), m_path(path) {
    m_retry.setInterval(retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &RunHistory::writeKept);
}

RunHistory::~RunHistory() {
    if (m_kept.isEmpty())
        return;
    // One last try, waiting as long as a write ever does.
    m_retry.stop();
    m_store->setBusyTimeout(HistoryStore::busyTimeoutMs);
    if (!m_store->isOpen())
        open();
    while (!m_kept.isEmpty() && m_store->isOpen() && m_store->add(m_kept.first()).written)
        m_kept.removeFirst();
    if (!m_kept.isEmpty())
        consoleLine(QStringLiteral("%1 finished runs could not be written: the run history stayed in use by another "
                                   "program")
                        .arg(m_kept.size()));
}

HistoryStore* RunHistory::store() {
    if (!m_store) {
        m_store = std::make_unique<HistoryStore>();
        connect(m_store.get(), &HistoryStore::movedAside, this, &RunHistory::movedAside);
    }
    if (!m_tried)
        open();
    return m_store.get();
}

HistoryStore* RunHistory::reopenedStore() {
    HistoryStore* history = store();
    if (!history->isOpen()) {
        // A file found busy has had its full wait once: later tries only look.
        history->setBusyTimeout(m_openBusy ? retryBusyTimeoutMs : HistoryStore::busyTimeoutMs);
        open();
        history->setBusyTimeout(HistoryStore::busyTimeoutMs);
    }
    return history;
}

void RunHistory::open() {
    m_tried = true;
    // The data folder is looked up at the first use, not when the app starts.
    if (m_path.isEmpty())
        m_path = HistoryStore::defaultPath();
    const auto opened = m_store->open(m_path);
    const bool wasBusy = m_openBusy;
    m_openError = opened.error;
    m_openBusy = opened.busy;
    if (!opened.movedAside.isEmpty())
        consoleLine(QStringLiteral("The run history was damaged and was moved aside: ") + opened.movedAside);
    if (opened.busy && !wasBusy)
        consoleLine(QStringLiteral("The run history is in use by another program: ") + opened.error);
    else if (!opened.opened && !opened.busy)
        consoleLine(QStringLiteral("The run history could not be opened: ") + opened.error);
}

bool RunHistory::record(const RunRecord& run) {
    if (!m_kept.isEmpty()) {
        // Runs kept for a busy file go first, in their order.
        m_kept.append(run);
        writeKept();
        return m_kept.isEmpty();
    }
    // Try again when it is closed: the folder may have become writable since, or the file free.
    HistoryStore* history = reopenedStore();
    if (!history->isOpen() && m_openBusy) {
        keep(run, m_openError);
        return false;
    }
    const auto written = history->add(run);
    if (written.busy) {
        keep(run, written.error);
        return false;
    }
    if (!written.written) {
        consoleLine(QStringLiteral("A run could not be written to the history: ") + written.error);
        emit writeFailed(written.error);
        return false;
    }
    emit recorded(written.id);
    return true;
}

void RunHistory::keep(const RunRecord& run, const QString& error) {
    m_kept.append(run);
    consoleLine(QStringLiteral("The run history is busy; a finished run is kept until it is free (%1 kept): ")
                    .arg(m_kept.size()) +
                error);
    if (!m_busyTold) {
        m_busyTold = true;
        emit busy(error);
    }
    if (!m_retry.isActive())
        m_retry.start();
}

void RunHistory::writeKept() {
    HistoryStore* history = reopenedStore();
    history->setBusyTimeout(retryBusyTimeoutMs);
    while (!m_kept.isEmpty() && history->isOpen()) {
        const auto written = history->add(m_kept.first());
        if (written.busy)
            break;
        m_kept.removeFirst();
        if (!written.written) {
            consoleLine(QStringLiteral("A run could not be written to the history: ") + written.error);
            emit writeFailed(written.error);
            continue;
        }
        emit recorded(written.id);
    }
    history->setBusyTimeout(HistoryStore::busyTimeoutMs);
    if (!history->isOpen() && !m_openBusy && !m_kept.isEmpty()) {
        // Not busy any more, but not to be opened either: the kept runs fail as any write does.
        consoleLine(QStringLiteral("%1 kept runs could not be written to the history: ").arg(m_kept.size()) +
                    m_openError);
        m_kept.clear();
        emit writeFailed(m_openError);
    }
    if (m_kept.isEmpty()) {
        m_retry.stop();
        if (m_busyTold)
            consoleLine(QStringLiteral("The run history is free again; the kept runs are written"));
        m_busyTold = false;
    }
}

void RunHistory::watchPollrate(PollrateProvider* holder, PadUnderTest* pad) {
    QPointer<PadUnderTest> padRef(pad);
    connect(holder, &SamplerRun::completeChanged, this, [this, holder, padRef] {
        if (!holder->complete())
            return;
        const QString identity = holder->measuredPad().isEmpty() && padRef ? padRef->identity() : holder->measuredPad();
        record(pollrateRecord(*holder, padRef ? padRef->name() : QString(), identity));
    });
}

void RunHistory::watchPace(ResolutionProvider* holder, PadUnderTest* pad) {
    QPointer<PadUnderTest> padRef(pad);
    connect(holder, &SamplerRun::completeChanged, this, [this, holder, padRef] {
        if (!holder->complete())
            return;
        const QString identity = holder->measuredPad().isEmpty() && padRef ? padRef->identity() : holder->measuredPad();
        record(paceRecord(*holder, padRef ? padRef->name() : QString(), identity));
    });
}

void RunHistory::watchStickCheck(StickCheckProvider* holder) {
    for (int which : {0, 1}) {
        StickCheckStick* stick = which == 0 ? holder->left() : holder->right();
        // The states last seen (centre, range, dead zones, snapback): a run is written when one of
        // the measurements turns done.
        const auto states = [stick] {
            return std::array<int, 4>{stick->centreState(), stick->rangeState(), stick->deadZone()->state(),
                                      stick->snapback()->state()};
        };
        auto seen = std::make_shared<std::array<int, 4>>(states());
        const auto check = [this, holder, stick, which, seen, states] {
            const std::array<int, 4> now = states();
            bool finished = false;
            for (std::size_t i = 0; i < now.size(); ++i)
                finished = finished || (now[i] == 2 && (*seen)[i] != 2);
            *seen = now;
            if (!finished)
                return;
            PadUnderTest* pad = holder->pad();
            record(stickRecord(*stick, which, pad ? pad->name() : QString(), pad ? pad->identity() : QString()));
        };
        connect(stick, &StickCheckStick::figuresChanged, this, check);
        connect(stick->deadZone(), &StickDeadZone::changed, this, check);
        connect(stick->snapback(), &StickSnapback::changed, this, check);
    }
    for (int which : {0, 1}) {
        StickCheckTrigger* trigger = which == 0 ? holder->leftTrigger() : holder->rightTrigger();
        auto seen = std::make_shared<int>(trigger->state());
        connect(trigger, &StickCheckTrigger::changed, this, [this, holder, trigger, which, seen] {
            const int now = trigger->state();
            const bool finished = now == 2 && *seen != 2;
            *seen = now;
            if (!finished)
                return;
            PadUnderTest* pad = holder->pad();
            record(triggerRecord(*trigger, which, pad ? pad->name() : QString(), pad ? pad->identity() : QString()));
        });
    }
}

namespace {

const QString verdictNames[] = {QStringLiteral("timed"), QStringLiteral("early"), QStringLiteral("missed"),
                                QStringLiteral("notMade")};

QString verdictName(Verdict v) {
    return verdictNames[int(v)];
}

Verdict verdictOf(const QString& name) {
    for (int i = 0; i < 4; ++i) {
        if (verdictNames[i] == name)
            return Verdict(i);
    }
    return Verdict::notPressed;
}

// A verdict's latency, or null where there is none to keep.
QJsonValue latencyOrNull(Verdict v, double ms) {
    return v == Verdict::timed || v == Verdict::early ? QJsonValue(ms) : QJsonValue();
}

void insertFigures(QJsonObject& figures, const QString& side, const LatencyFigures& f) {
    const bool any = f.count > 0;
    const auto put = [&](const char* name, double value) {
        figures.insert(side + QLatin1String(name), any ? QJsonValue(value) : QJsonValue());
    };
    put("MedianMs", f.medianMs);
    put("MinMs", f.minMs);
    put("MeanMs", f.meanMs);
    put("SdMs", f.sdMs);
    put("P90Ms", f.p90Ms);
    put("P95Ms", f.p95Ms);
    put("P99Ms", f.p99Ms);
    put("IqrMs", f.iqrMs);
    put("MaxMs", f.maxMs);
    put("OnTime", f.onTimeShare * 100.0);
}

} // namespace

RunRecord latencyRecord(const LatencyProvider& holder) {
    RunRecord run = started(runkind::latency, holder.padName(), holder.resultPadIdentity());
    const LatencyOutcome& out = holder.outcome();
    run.method = LatencyProvider::connectionName(holder.resultConnection());
    run.sampleCount = int(out.samples.size());
    insertFigures(run.figures, QStringLiteral("press"), out.press);
    insertFigures(run.figures, QStringLiteral("release"), out.release);
    run.figures.insert(QStringLiteral("earlyPresses"), out.earlyPresses);
    run.figures.insert(QStringLiteral("missedPresses"), out.missedPresses);
    run.figures.insert(QStringLiteral("earlyReleases"), out.earlyReleases);
    run.figures.insert(QStringLiteral("missedReleases"), out.missedReleases);
    run.figures.insert(QStringLiteral("notMade"), out.notPressed);
    run.figures.insert(QStringLiteral("boundMs"), out.boundMs);
    run.figures.insert(QStringLiteral("reportRateHz"), out.grid.found ? QJsonValue(1e9 / out.grid.periodNs) : QJsonValue());
    run.figures.insert(QStringLiteral("driftPpm"), finiteOrNull(holder.run().mapping().driftPpm()));
    for (const LatencySample& sample : out.samples)
        run.samples.append(QJsonArray{qint64(sample.id), verdictName(sample.press), latencyOrNull(sample.press, sample.pressMs),
                                      verdictName(sample.release), latencyOrNull(sample.release, sample.releaseMs),
                                      sample.boundMs, sample.pressPhase});
    run.details.insert(QStringLiteral("button"), holder.resultButton());
    run.details.insert(QStringLiteral("buttonLabel"), holder.buttonLabels().value(holder.resultButton()));
    if (out.grid.found)
        run.details.insert(QStringLiteral("gridNs"), out.grid.periodNs);
    const LatencyOutcome& self = holder.selfTestOutcome();
    run.details.insert(QStringLiteral("selfTest"), QJsonObject{{QStringLiteral("rigPressUs"), self.press.medianMs * 1000.0},
                                                               {QStringLiteral("rigReleaseUs"), self.release.medianMs * 1000.0},
                                                               {QStringLiteral("lineMs"), self.serial.medianMs},
                                                               {QStringLiteral("boundMs"), self.boundMs}});
    return run;
}

LatencyOutcome latencyOutcomeOf(const RunRecord& run) {
    LatencyOutcome out;
    for (const QJsonValue& value : run.samples) {
        const QJsonArray a = value.toArray();
        if (a.size() < 7)
            continue;
        LatencySample s;
        s.id = quint32(a[0].toInteger());
        s.press = verdictOf(a[1].toString());
        s.pressMs = a[2].toDouble();
        s.release = verdictOf(a[3].toString());
        s.releaseMs = a[4].toDouble();
        s.boundMs = a[5].toDouble();
        s.pressPhase = a[6].toDouble(-1.0);
        if (s.press == Verdict::timed)
            out.pressMs << s.pressMs;
        if (s.release == Verdict::timed)
            out.releaseMs << s.releaseMs;
        out.earlyPresses += s.press == Verdict::early ? 1 : 0;
        out.missedPresses += s.press == Verdict::missed ? 1 : 0;
        out.notPressed += s.press == Verdict::notPressed ? 1 : 0;
        out.earlyReleases += s.release == Verdict::early ? 1 : 0;
        out.missedReleases += s.release == Verdict::missed ? 1 : 0;
        out.samples << s;
    }
    out.press = computeLatencyFigures(out.pressMs);
    out.release = computeLatencyFigures(out.releaseMs);
    out.boundMs = run.figures.value(QStringLiteral("boundMs")).toDouble();
    if (run.details.contains(QStringLiteral("gridNs"))) {
        out.grid.found = true;
        out.grid.periodNs = run.details.value(QStringLiteral("gridNs")).toDouble();
    }
    return out;
}

void RunHistory::watchLatency(LatencyProvider* holder) {
    connect(holder, &LatencyProvider::padRunCompleted, this, [this, holder] { record(latencyRecord(*holder)); });
}

void RunHistory::watchButtonCheck(ButtonCheckProvider* holder) {
    // Direct: the holder may be on its way out when it tells.
    connect(
        holder, &ButtonCheckProvider::checkEnded, this, [this, holder] { record(buttonsRecord(*holder)); },
        Qt::DirectConnection);
}
