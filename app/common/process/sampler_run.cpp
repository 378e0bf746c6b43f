#include "sampler_run.h"

#include "common/process/sampler_link.h"

SamplerRun::SamplerRun(int sampleCount, QObject* parent)
    : QObject(parent), m_link(new SamplerLink(this)), m_sampleCount(sampleCount) {
    connect(m_link, &SamplerLink::lineReceived, this, [this](const QString& line) { listData(line); });
}

SamplerRun::~SamplerRun() {
    releaseSampler();
}

void SamplerRun::releaseSampler() {
    delete m_link;
    m_link = nullptr;
}

void SamplerRun::setSampleCount(int count) {
    if (count == m_sampleCount)
        return;
    const bool wasComplete = complete();
    m_sampleCount = count;
    emit sampleCountChanged();
    if (complete() != wasComplete)
        emit completeChanged();
}

void SamplerRun::setBtnReset(bool on) {
    if (on == m_btnReset)
        return;
    m_btnReset = on;
    emit btnResetChanged();
}

QProcess* SamplerRun::process() const {
    return m_link ? m_link->process() : nullptr;
}

void SamplerRun::setSamplerProgram(const QString& program) {
    if (m_link)
        m_link->setProgram(program);
}

void SamplerRun::setSamplerEnvironment(const QProcessEnvironment& environment) {
    if (m_link)
        m_link->setEnvironment(environment);
}

void SamplerRun::startSampler(const QStringList& arguments) {
    if (m_link)
        m_link->start(arguments);
}

void SamplerRun::killProcess() {
    if (m_link)
        m_link->kill();
}

void SamplerRun::dispose() {
    killProcess();
}

void SamplerRun::notify(const Progress& before) {
    if (m_receivedCount != before.receivedCount)
        emit receivedCountChanged();
    if (complete() != before.complete)
        emit completeChanged();
}
