#include "pollrate_distribution.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/storage/export_file.h"
#include "routes/gamepad_test/pollrate/models/pollrate_model.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"

#include <cmath>

namespace {

const QString noFigure = QStringLiteral("----");

QString msText(double ms) {
    return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
}

QString percentText(double share, int decimals) {
    return QString::number(share * 100.0, 'f', decimals) + QStringLiteral(" %");
}

// A scheduling class as the sampler names it, in words: Windows' priority classes as its Task
// Manager calls them, Linux's nice values as "nice -20"; any other word as it is.
QString priorityText(const QString& word) {
    const S texts;
    if (word == u"realtime")
        return texts.priorityRealtime();
    if (word == u"high")
        return texts.priorityHigh();
    if (word == u"above_normal")
        return texts.priorityAboveNormal();
    if (word == u"normal")
        return texts.priorityNormal();
    if (word == u"below_normal")
        return texts.priorityBelowNormal();
    if (word == u"idle")
        return texts.priorityIdle();
    if (word.startsWith(u"nice"))
        return QStringLiteral("nice ") + word.mid(4);
    return word;
}

} // namespace

PollrateDistribution::PollrateDistribution(QObject* parent) : QObject(parent) {}

void PollrateDistribution::takeRun(const QList<double>& intervals, const QList<int>& outliers) {
    QList<int> indexes(intervals.size());
    for (qsizetype i = 0; i < indexes.size(); ++i)
        indexes[i] = int(i);
    takeRun(indexes, intervals, outliers);
}

void PollrateDistribution::takeRun(const QList<int>& indexes, const QList<double>& intervals,
                                   const QList<int>& outliers) {
    m_ready = true;
    m_indexes = indexes;
    m_intervals = intervals;
    m_outliers = outliers;
    m_outlierFlags = QList<bool>(intervals.size(), false);
    for (int i : outliers) {
        if (i >= 0 && i < intervals.size())
            m_outlierFlags[i] = true;
    }
    m_figures = computeIntervalFigures(intervals);
    m_histogram = buildIntervalHistogram(intervals, outliers);
    m_clocks = m_padClock ? compareClocks(intervals, m_padIntervals) : ClockComparison{};
    QList<double> padTimes;
    for (double pad : std::as_const(m_padIntervals)) {
        if (std::isfinite(pad) && pad > 0.0)
            padTimes << pad;
    }
    m_padFigures = computeIntervalFigures(padTimes);
    emit changed();
}

void PollrateDistribution::clear() {
    if (!m_ready)
        return;
    m_ready = false;
    m_indexes.clear();
    m_intervals.clear();
    m_floor = {};
    m_outliers.clear();
    m_outlierFlags.clear();
    m_figures = {};
    m_histogram = {};
    m_sensorRun = false;
    m_padClock = false;
    m_padTimesLost = false;
    m_padIntervals.clear();
    m_clocks = {};
    m_padFigures = {};
    emit changed();
}

QString PollrateDistribution::outliersText() const {
    return m_ready ? PollRate::outliersText(m_outliers.size(), m_intervals.size()) : noFigure;
}

QString PollrateDistribution::longText() const {
    return m_ready ? PollRate::outliersText(m_figures.longCount, m_intervals.size()) : noFigure;
}

QString PollrateDistribution::bunchedText() const {
    return m_ready ? PollRate::outliersText(m_figures.bunchedCount, m_intervals.size()) : noFigure;
}

QString PollrateDistribution::medianText() const {
    return m_ready ? msText(m_figures.median) : noFigure;
}

QString PollrateDistribution::p1Text() const {
    return m_ready ? msText(m_figures.p1) : noFigure;
}

QString PollrateDistribution::p99Text() const {
    return m_ready ? msText(m_figures.p99) : noFigure;
}

QString PollrateDistribution::standardDeviationText() const {
    return m_ready ? msText(m_figures.standardDeviation) : noFigure;
}

QString PollrateDistribution::jitterText() const {
    return m_ready ? msText(m_figures.jitter) : noFigure;
}

QString PollrateDistribution::stabilityText() const {
    return m_ready ? percentText(m_figures.stability, 1) : noFigure;
}

QString PollrateDistribution::medianRateText() const {
    return m_ready && rateFigures().medianRate > 0.0 ? QString::number(rateFigures().medianRate, 'f', 3) + QStringLiteral(" Hz")
                                                 : noFigure;
}

QString PollrateDistribution::standardRateText() const {
    return m_ready && rateFigures().standardRate > 0 ? QString::number(rateFigures().standardRate) + QStringLiteral(" Hz")
                                                 : noFigure;
}

QString PollrateDistribution::rateDistanceText() const {
    if (!m_ready || rateFigures().standardRate == 0)
        return noFigure;
    QString number = QString::number(rateFigures().rateDistance * 100.0, 'f', 2);
    if (number == QStringLiteral("-0.00"))
        number = QStringLiteral("0.00");
    else if (rateFigures().rateDistance > 0.0 && number != QStringLiteral("0.00"))
        number.prepend(u'+');
    return number + QStringLiteral(" %");
}

QString PollrateDistribution::floorText() const {
    if (!hasFloor())
        return {};
    QString mhz = QString::number(double(m_floor.counterHz) / 1e6, 'f', 3);
    while (mhz.endsWith(u'0'))
        mhz.chop(1);
    if (mhz.endsWith(u'.'))
        mhz.chop(1);
    const S texts;
    QString text = texts.measuringFloor().arg(QString::number(m_floor.loopP99Us, 'f', 3), mhz);
    // The separator of the language shown: Chinese takes a full-width comma.
    if (m_floor.priorityRefused())
        text += texts.listSeparator() +
                texts.measuringPriorityRefused().arg(priorityText(m_floor.priority), priorityText(m_floor.priorityAsked));
    else if (!m_floor.priority.isEmpty())
        text += texts.listSeparator() + texts.measuringPriority().arg(priorityText(m_floor.priority));
    return text;
}

bool PollrateDistribution::floorTooCoarse() const {
    return hasFloor() && rateFigures().median > 0.0 && m_floor.loopP99Us > rateFigures().median * 1000.0 / 4.0;
}

bool PollrateDistribution::floorStalled() const {
    return hasFloor() && rateFigures().median > 0.0 && m_floor.loopMaxUs > rateFigures().median * 1000.0;
}

QString PollrateDistribution::floorWarning() const {
    const S texts;
    QStringList warnings;
    if (floorTooCoarse())
        warnings << texts.floorTooCoarse();
    if (floorStalled())
        warnings << texts.floorStall().arg(QString::number(m_floor.loopMaxUs / 1000.0, 'f', 3));
    return warnings.join(u'\n');
}

QString PollrateDistribution::clocksText() const {
    if (!sensorRun() || m_clocks.pairs == 0)
        return {};
    return S().clocksFigures()
        .arg(QString::number(m_clocks.padRateHz, 'f', 1), QString::number(m_clocks.computerRateHz, 'f', 1),
             QString::number(m_clocks.differenceSdMs, 'f', 3), QString::number(m_clocks.differenceP99Ms, 'f', 3));
}

QString PollrateDistribution::clocksVerdict() const {
    if (!sensorRun())
        return {};
    const S texts;
    if (m_padTimesLost)
        return texts.clocksNotKept();
    if (!m_padClock)
        return texts.clocksStampsBySdl();
    QString verdict;
    switch (m_clocks.verdict) {
    case ClockComparison::Verdict::noPadClock:
        return texts.clocksNoPadTime();
    case ClockComparison::Verdict::agree:
        verdict = texts.clocksAgree();
        break;
    case ClockComparison::Verdict::delayedOnWay:
        verdict = texts.clocksDelayedOnWay();
        break;
    case ClockComparison::Verdict::padSkips:
        verdict = texts.clocksPadSkips().arg(m_clocks.padSkips);
        break;
    case ClockComparison::Verdict::padUneven:
        verdict = texts.clocksPadUneven();
        break;
    }
    if (m_clocks.padless > 0)
        verdict += u' ' + texts.clocksPadless().arg(m_clocks.padless);
    return verdict;
}

bool PollrateDistribution::saveDataToLocal() {
    if (!m_ready) {
        consoleLine(QStringLiteral("write path err: no completed run"));
        return false;
    }
    const ExportOutcome outcome =
        saveExportToDesktop(exportFileName, pollrateExportText(m_indexes, m_intervals, m_outliers,
                                                              m_padClock ? &m_padIntervals : nullptr));
    if (outcome)
        emit dataSaved(outcome.path);
    emit saveFinished(outcome.saved(), outcome.notice(), outcome.saved() ? outcome.folderUrl() : QUrl());
    return outcome.saved();
}
