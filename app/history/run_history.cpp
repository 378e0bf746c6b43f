#include "run_history.h"

#include "common/console.h"
#include "common/function/statistics.h"
#include "providers/pad_under_test.h"
#include "routes/gamepad_test/buttons/providers/button_check_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QPointer>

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

RunHistory::RunHistory(const QString& path, QObject* parent) : QObject(parent), m_path(path) {}

RunHistory::~RunHistory() = default;

HistoryStore* RunHistory::store() {
    if (!m_store) {
        m_store = std::make_unique<HistoryStore>();
        connect(m_store.get(), &HistoryStore::movedAside, this, &RunHistory::movedAside);
    }
    if (!m_tried) {
        m_tried = true;
        // The data folder is looked up at the first use, not when the app starts.
        if (m_path.isEmpty())
            m_path = HistoryStore::defaultPath();
        const auto opened = m_store->open(m_path);
        m_openError = opened.error;
        if (!opened.movedAside.isEmpty())
            consoleLine(QStringLiteral("The run history was damaged and was moved aside: ") + opened.movedAside);
        if (!opened.opened)
            consoleLine(QStringLiteral("The run history could not be opened: ") + opened.error);
    }
    return m_store.get();
}

bool RunHistory::record(const RunRecord& run) {
    HistoryStore* history = store();
    if (!history->isOpen()) {
        // Try again: the folder may have become writable since.
        m_tried = false;
        history = store();
    }
    const auto written = history->add(run);
    if (!written.written) {
        consoleLine(QStringLiteral("A run could not be written to the history: ") + written.error);
        emit writeFailed(written.error);
        return false;
    }
    emit recorded(written.id);
    return true;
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
        // The states last seen: a run is written when one of the two measurements turns done.
        auto seen = std::make_shared<std::pair<int, int>>(stick->centreState(), stick->rangeState());
        connect(stick, &StickCheckStick::figuresChanged, this, [this, holder, stick, which, seen] {
            const std::pair<int, int> now{stick->centreState(), stick->rangeState()};
            const bool finished = (now.first == 2 && seen->first != 2) || (now.second == 2 && seen->second != 2);
            *seen = now;
            if (!finished)
                return;
            PadUnderTest* pad = holder->pad();
            record(stickRecord(*stick, which, pad ? pad->name() : QString(), pad ? pad->identity() : QString()));
        });
    }
}

void RunHistory::watchButtonCheck(ButtonCheckProvider* holder) {
    // Direct: the holder may be on its way out when it tells.
    connect(
        holder, &ButtonCheckProvider::checkEnded, this, [this, holder] { record(buttonsRecord(*holder)); },
        Qt::DirectConnection);
}
