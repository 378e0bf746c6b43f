#include "pollrate_provider.h"

#include "common/console.h"
#include "common/function/statistics.h"
#include "common/process/sampler_link.h"

#include <QStringView>

namespace {

const QString noFigure = QStringLiteral("----");
const QString noOutliers = QStringLiteral("--/---");

} // namespace

PollrateProvider::PollrateProvider(QObject* parent)
    : QObject(parent), m_pollRate(defaultSampleCount), m_durationList(this), m_link(new SamplerLink(this)) {
    m_durationList.endReplace(&m_pollRate.durations);
    connect(m_link, &SamplerLink::lineReceived, this, &PollrateProvider::listData);
}

PollrateProvider::~PollrateProvider() {
    // The link goes first, so that no line reaches a half-destroyed holder.
    delete m_link;
}

void PollrateProvider::setSampleCount(int count) {
    if (count == m_sampleCount)
        return;
    const bool wasComplete = complete();
    m_sampleCount = count;
    emit sampleCountChanged();
    if (complete() != wasComplete)
        emit completeChanged();
}

void PollrateProvider::setBtnReset(bool on) {
    if (on == m_btnReset)
        return;
    m_btnReset = on;
    emit btnResetChanged();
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

QProcess* PollrateProvider::process() const {
    return m_link->process();
}

void PollrateProvider::setSamplerProgram(const QString& program) {
    m_link->setProgram(program);
}

void PollrateProvider::setSamplerEnvironment(const QProcessEnvironment& environment) {
    m_link->setEnvironment(environment);
}

void PollrateProvider::getStd() {
    m_link->start({QStringLiteral("duration"), QString::number(m_sampleCount)});
}

void PollrateProvider::listData(const QString& line) {
    const QList<QStringView> fields = QStringView(line).split(u'|');
    if (fields.size() != 3)
        return; // "start|0", the banner, "exit|0", empty lines

    bool indexOk = false;
    bool intervalOk = false;
    const int index = fields[1].trimmed().toInt(&indexOk);
    const double interval = fields[2].trimmed().toDouble(&intervalOk);
    if (!indexOk || !intervalOk || index < 0 || index >= m_pollRate.durations.size()) {
        consoleLine(QStringLiteral("Deal pollRateListData err"));
        return;
    }

    const bool wasComplete = complete();
    const double oldMax = m_pollRate.max;
    const double oldMin = m_pollRate.min;
    const int oldReceived = m_receivedCount;

    m_pollRate.durations[index] = interval;
    m_pollRate.max = std::max(m_pollRate.max, interval);
    m_pollRate.min = std::min(m_pollRate.min, interval);
    m_receivedCount = index + 1;

    const bool figuresMoved = oldMax != m_pollRate.max || oldMin != m_pollRate.min;
    m_durationList.sampleChanged(index);
    if (complete() || wasComplete)
        updateCompletedFigures();

    if (m_receivedCount != oldReceived)
        emit receivedCountChanged();
    if (complete() != wasComplete)
        emit completeChanged();
    if (figuresMoved || complete() || wasComplete)
        emit figuresChanged();
}

void PollrateProvider::updateCompletedFigures() {
    // Once per line that leaves the run complete, not once per row or per read.
    if (complete()) {
        const double mean = calculateMean(m_pollRate.durations);
        m_outliers = findOutliers(m_pollRate.durations);
        m_avgText = PollRate::msText(mean);
        m_rateText = PollRate::hzText(1000.0 / mean);
        m_outliersText = PollRate::outliersText(m_outliers.size(), m_pollRate.durations.size());
    } else {
        m_outliers.clear();
    }
    m_durationList.setOutliers(m_outliers);
}

void PollrateProvider::reset() {
    const bool wasComplete = complete();
    const int oldReceived = m_receivedCount;
    m_receivedCount = 0;
    killProcess();

    m_durationList.beginReplace();
    m_pollRate = PollRate(m_sampleCount);
    m_outliers.clear();
    m_durationList.endReplace(&m_pollRate.durations);

    if (m_receivedCount != oldReceived)
        emit receivedCountChanged();
    if (complete() != wasComplete)
        emit completeChanged();
    emit figuresChanged();
}

void PollrateProvider::killProcess() {
    m_link->kill();
}

void PollrateProvider::dispose() {
    killProcess();
}
