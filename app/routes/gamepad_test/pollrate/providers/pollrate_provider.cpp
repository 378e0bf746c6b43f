/*
 * Turns the sampler's text lines into the record of a run and the figures shown for it. getStd
 * starts the child, takeDataLine checks each interval, stores it under its index and moves max and
 * min at once, and runCompleted works out the mean, rate, outliers and distribution. The duration
 * list is given a pointer into m_pollRate, so a new record is put in place between beginReplace
 * and endReplace. While a batch is taken in, figure changes are held, and releaseChanges tells
 * them once.
 */
#include "pollrate_provider.h"

#include "common/console.h"
#include "common/function/statistics.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

const QString noFigure = QStringLiteral("----");
const QString noOutliers = noFigure;

} // namespace

PollrateProvider::PollrateProvider(QObject* parent)
    : SamplerRun(defaultSampleCount, parent), m_pollRate(defaultSampleCount), m_durationList(this) {
    m_durationList.endReplace(&m_pollRate.durations);
}

PollrateProvider::~PollrateProvider() {
    // Done while the members still exist: once this body ends they are destroyed, and virtual
    // calls no longer reach the overrides of this class.
    releaseSampler();
}

QString PollrateProvider::outliersText() const {
    return complete() ? m_outliersText : noOutliers;
}

QString PollrateProvider::maxText() const {
    // Only intervals above 0 are stored, so a maximum of 0 means that there is no sample yet.
    return m_pollRate.max != 0.0 ? m_pollRate.maxString() : noFigure;
}

QString PollrateProvider::minText() const {
    return m_pollRate.min != 9999.0 ? m_pollRate.minString() : noFigure;
}

QString PollrateProvider::avgText() const {
    return complete() ? m_avgText : noFigure;
}

QString PollrateProvider::rateText() const {
    return complete() ? m_rateText : noFigure;
}

void PollrateProvider::setMethod(const QString& method) {
    // Any text but "sensor" counts as "stick", so m_method holds one of these two.
    const QString m = method == QLatin1String("sensor") ? method : QStringLiteral("stick");
    if (m == m_method)
        return;
    m_method = m;
    emit methodChanged();
}

void PollrateProvider::getStd() {
    // The rows of a run that stopped early stay on the page until the next run starts.
    if (hasRunData())
        reset();
    // The run keeps its own copy of the method: a setMethod during the run applies to the next one
    // and does not change how the lines of this one are read.
    if (m_runMethod != m_method) {
        m_runMethod = m_method;
        emit methodChanged();
    }
    startSampler({m_runMethod == QLatin1String("sensor") ? QStringLiteral("sensor") : QStringLiteral("duration"),
                  QString::number(sampleCount())});
}

void PollrateProvider::takeDataLine(const QString& line) {
    const QList<QStringView> fields = QStringView(line).split(u'|');
    if (fields.size() == 5 && fields[0] == u"sensor") {
        m_padClock = fields[4].trimmed() == u"pad";
        consoleLine(QStringLiteral("Sampler: ") + line.trimmed());
        return;
    }
    // The leading bar makes the first field empty: "|12|4.000|3.998" splits into "", 12, 4.000 and
    // 3.998. The fourth field is accepted only in a sensor run.
    const bool withPad = fields.size() == 4 && m_runMethod == QLatin1String("sensor");
    if (fields.size() != 3 && !withPad)
        return; // "start|0", the banner, empty lines

    bool indexOk = false;
    bool intervalOk = false;
    const int index = fields[1].trimmed().toInt(&indexOk);
    const double printed = fields[2].trimmed().toDouble(&intervalOk);
    // "inf" and "nan" parse as numbers, and a zero or negative interval is no report interval:
    // either would stay in the figures for the rest of the run.
    const double interval = trueIntervalMs(printed);
    const bool sound = indexOk && intervalOk && std::isfinite(printed) && std::isfinite(interval) && interval > 0.0;
    // The index is checked before it is used as a position: with 1000 entries, 0 to 999 pass. A
    // refused line leaves the record as it was.
    if (!sound || index < 0 || index >= m_pollRate.durations.size()) {
        const Progress before = progress();
        refuseLine();
        notify(before);
        return;
    }

    const Progress before = progress();
    const double oldMax = m_pollRate.max;
    const double oldMin = m_pollRate.min;

    // 0 marks an index without a sample. A second line for the same index finds a value above 0,
    // so it is not counted as fresh.
    const bool fresh = m_pollRate.durations[index] == 0.0;
    m_pollRate.durations[index] = interval;
    if (withPad) {
        bool padOk = false;
        const double pad = fields[3].trimmed().toDouble(&padOk);
        // reset empties this list, so the first pad line of a run sizes it; indexes that get no
        // such line stay NaN.
        if (m_padIntervals.size() != m_pollRate.durations.size())
            m_padIntervals = QList<double>(m_pollRate.durations.size(), std::nan(""));
        m_padIntervals[index] = padOk && std::isfinite(pad) ? pad : std::nan("");
    }
    m_pollRate.max = std::max(m_pollRate.max, interval);
    m_pollRate.min = std::min(m_pollRate.min, interval);
    sampleTaken(index, fresh);

    const bool figuresMoved = oldMax != m_pollRate.max || oldMin != m_pollRate.min;
    m_durationList.sampleChanged(index);
    // A line after the end of the run (only a test feeds one) refreshes the figures.
    if (complete())
        updateCompletedFigures();

    notify(before);
    if (figuresMoved || complete())
        tellFigures();
}

void PollrateProvider::tellFigures() {
    if (takingBatch())
        m_figuresHeld = true;
    else
        emit figuresChanged();
}

void PollrateProvider::holdChanges() {
    m_durationList.holdChanges();
}

void PollrateProvider::releaseChanges() {
    m_durationList.releaseChanges();
    if (m_figuresHeld) {
        // Cleared before the signal, so that a change held again by a slot is not lost.
        m_figuresHeld = false;
        emit figuresChanged();
    }
}

void PollrateProvider::runCompleted() {
    updateCompletedFigures();
    emit figuresChanged();
}

void PollrateProvider::updateCompletedFigures() {
    // Once per run, over the samples received: an index without one is a gap, not a 0 ms interval.
    if (complete()) {
        const QList<int> indexes = m_pollRate.receivedIndexes();
        const QList<double> intervals = m_pollRate.receivedIntervals();
        const double mean = calculateMean(intervals);
        // Positions count the received samples, not the indexes: if 0, 1 and 3 were received,
        // position 2 is index 3. m_outliers keeps indexes, while the distribution gets positions.
        const QList<int> positions = findOutliers(intervals);
        m_outliers.clear();
        for (int position : positions)
            m_outliers << indexes[position];
        // Intervals of (nearly) 0 ms have no rate, and huge ones may add up beyond a double: no figure.
        const double rate = 1000.0 / mean;
        // A mean of 4 ms gives 1000 / 4 = 250 Hz. A mean of 0 gives an infinite rate and an
        // infinite mean a rate of 0; both rates show the placeholder.
        m_avgText = std::isfinite(mean) ? PollRate::msText(mean) : noFigure;
        m_rateText = std::isfinite(rate) && rate > 0.0 ? PollRate::hzText(rate) : noFigure;
        m_outliersText = PollRate::outliersText(m_outliers.size(), intervals.size());
        m_distribution.setFloor(floor());
        QList<double> padByPosition;
        // Pad intervals are stored by index and are put in the order of `intervals` here. Without
        // a pad clock the list stays empty.
        if (m_runMethod == QLatin1String("sensor") && m_padClock) {
            for (int index : indexes)
                padByPosition << m_padIntervals.value(index, std::nan(""));
        }
        m_distribution.setSensorRun(m_runMethod == QLatin1String("sensor"), m_padClock, padByPosition);
        m_distribution.takeRun(indexes, intervals, positions);
    } else {
        m_outliers.clear();
        m_distribution.clear();
    }
    m_durationList.setOutliers(m_outliers);
}

void PollrateProvider::reset() {
    const Progress before = progress();
    clearRun();
    killProcess();

    // The assignment replaces the contents of the list the model was pointed to; its address stays
    // the same, as m_pollRate is assigned in place.
    m_durationList.beginReplace();
    m_pollRate = PollRate(sampleCount());
    m_padIntervals.clear();
    m_padClock = false;
    m_outliers.clear();
    m_distribution.clear();
    m_durationList.endReplace(&m_pollRate.durations);

    notify(before);
    emit figuresChanged();
}
