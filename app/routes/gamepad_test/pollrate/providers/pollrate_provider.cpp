#include "pollrate_provider.h"

#include "common/console.h"
#include "common/function/statistics.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

const QString noFigure = QStringLiteral("----");
const QString noOutliers = QStringLiteral("--/---");

} // namespace

PollrateProvider::PollrateProvider(QObject* parent)
    : SamplerRun(defaultSampleCount, parent), m_pollRate(defaultSampleCount), m_durationList(this) {
    m_durationList.endReplace(&m_pollRate.durations);
}

PollrateProvider::~PollrateProvider() {
    releaseSampler();
}

QString PollrateProvider::outliersText() const {
    return complete() ? m_outliersText : noOutliers;
}

QString PollrateProvider::maxText() const {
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

void PollrateProvider::getStd() {
    // The rows of a run that stopped early stay on the page until the next run starts.
    if (hasRunData())
        reset();
    startSampler({QStringLiteral("duration"), QString::number(sampleCount())});
}

void PollrateProvider::listData(const QString& line) {
    const QList<QStringView> fields = QStringView(line).split(u'|');
    if (fields.size() != 3)
        return; // "start|0", the banner, "exit|0", empty lines

    bool indexOk = false;
    bool intervalOk = false;
    const int index = fields[1].trimmed().toInt(&indexOk);
    const double interval = fields[2].trimmed().toDouble(&intervalOk);
    // "inf" and "nan" parse as numbers, and a zero or negative interval is no report interval:
    // either would stay in the figures for the rest of the run.
    const bool sound = indexOk && intervalOk && std::isfinite(interval) && interval > 0.0;
    if (!sound || index < 0 || index >= m_pollRate.durations.size()) {
        consoleLine(QStringLiteral("Deal pollRateListData err"));
        return;
    }

    const Progress before = progress();
    const double oldMax = m_pollRate.max;
    const double oldMin = m_pollRate.min;

    m_pollRate.durations[index] = interval;
    m_pollRate.max = std::max(m_pollRate.max, interval);
    m_pollRate.min = std::min(m_pollRate.min, interval);
    setReceivedCount(index + 1);

    const bool figuresMoved = oldMax != m_pollRate.max || oldMin != m_pollRate.min;
    m_durationList.sampleChanged(index);
    if (complete() || before.complete)
        updateCompletedFigures();

    notify(before);
    if (figuresMoved || complete() || before.complete)
        emit figuresChanged();
}

void PollrateProvider::updateCompletedFigures() {
    // Once per line that leaves the run complete, not once per row or per read.
    if (complete()) {
        const double mean = calculateMean(m_pollRate.durations);
        m_outliers = findOutliers(m_pollRate.durations);
        // Intervals of (nearly) 0 ms have no rate, and huge ones may add up beyond a double: no figure.
        const double rate = 1000.0 / mean;
        m_avgText = std::isfinite(mean) ? PollRate::msText(mean) : noFigure;
        m_rateText = std::isfinite(rate) && rate > 0.0 ? PollRate::hzText(rate) : noFigure;
        m_outliersText = PollRate::outliersText(m_outliers.size(), m_pollRate.durations.size());
        m_distribution.takeRun(m_pollRate.durations, m_outliers);
    } else {
        m_outliers.clear();
        m_distribution.clear();
    }
    m_durationList.setOutliers(m_outliers);
}

void PollrateProvider::reset() {
    const Progress before = progress();
    setReceivedCount(0);
    killProcess();

    m_durationList.beginReplace();
    m_pollRate = PollRate(sampleCount());
    m_outliers.clear();
    m_distribution.clear();
    m_durationList.endReplace(&m_pollRate.durations);

    notify(before);
    emit figuresChanged();
}
