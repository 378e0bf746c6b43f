#include "sampler_run.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/process/sampler_link.h"

#include <QMetaEnum>

SamplerRun::SamplerRun(int sampleCount, QObject* parent)
    : QObject(parent), m_link(new SamplerLink(this)), m_sampleCount(sampleCount) {
    connect(m_link, &SamplerLink::lineReceived, this, [this](const QString& line) { listData(line); });
    // Taken after the current event has been handled: a sampler that cannot be started must not
    // turn the button back to Begin before the press that started it has turned it to Reset.
    connect(m_link, &SamplerLink::ended, this, [this](SamplerLink::Ending how, int exitCode) {
        QMetaObject::invokeMethod(
            this,
            [this, run = m_run, how, exitCode] {
                if (run == m_run)
                    samplerEnded(static_cast<int>(how), exitCode);
            },
            Qt::QueuedConnection);
    });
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
    ++m_run;
    setStop(Stop::none, 0);
    if (m_link)
        m_link->start(arguments);
}

void SamplerRun::killProcess() {
    ++m_run;
    setStop(Stop::none, 0);
    if (m_link)
        m_link->kill();
}

void SamplerRun::samplerEnded(int how, int exitCode) {
    // After its last sample the sampler ends by itself: that is the normal end of a run.
    if (complete())
        return;
    Stop stop = Stop::samplerEnded;
    switch (static_cast<SamplerLink::Ending>(how)) {
    case SamplerLink::Ending::failedToStart:
        stop = Stop::samplerMissing;
        break;
    case SamplerLink::Ending::crashed:
        stop = Stop::samplerCrashed;
        break;
    case SamplerLink::Ending::exited:
        if (exitCode == kSamplerExitNoDevice)
            stop = Stop::noController;
        else if (exitCode == kSamplerExitNoGameController)
            stop = Stop::notGameController;
        else if (exitCode == kSamplerExitNoSdl)
            stop = Stop::samplerFailed;
        break;
    }
    consoleLine(QStringLiteral("Sampler run stopped after %1 of %2 samples (%3, exit code %4)")
                    .arg(receivedCount())
                    .arg(sampleCount())
                    .arg(QString::fromLatin1(QMetaEnum::fromType<Stop>().valueToKey(static_cast<int>(stop))))
                    .arg(exitCode));
    // The page leaves the running state; its rows stay until the next Begin.
    setBtnReset(false);
    setStop(stop, exitCode);
}

void SamplerRun::setStop(Stop stop, int exitCode) {
    if (stop == m_stop && exitCode == m_stopExitCode)
        return;
    m_stop = stop;
    m_stopExitCode = exitCode;
    emit stoppedChanged();
}

QString SamplerRun::stopNotice() const {
    const S texts;
    switch (m_stop) {
    case Stop::none:
        return {};
    case Stop::noController:
        return texts.noControllerFound();
    case Stop::notGameController:
        return texts.controllerNotUsable();
    case Stop::samplerMissing:
        return texts.samplerMissing();
    case Stop::samplerFailed:
        return texts.samplerNoSdl();
    case Stop::samplerCrashed:
        return texts.samplerCrashed();
    case Stop::samplerEnded:
        return texts.samplerEnded().arg(m_stopExitCode);
    }
    return {};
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
