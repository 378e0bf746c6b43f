#include "sampler_run.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/process/sampler_link.h"

#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The QTimer behind waitingForMovement.
class QtRunTimer : public RunTimer {
public:
    QtRunTimer() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_fire)
                m_fire();
        });
    }
    void arm(int ms, std::function<void()> fire) override {
        m_fire = std::move(fire);
        m_timer.start(ms);
    }
    void disarm() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

// The text after "<tag>|" when `line` (its carriage return dropped) is that status line.
bool statusLine(QStringView line, QStringView tag, QStringView* rest) {
    if (!line.startsWith(tag) || line.size() <= tag.size() || line[tag.size()] != u'|')
        return false;
    *rest = line.mid(tag.size() + 1);
    return true;
}

} // namespace

SamplerFloor SamplerFloor::parse(QStringView line) {
    SamplerFloor floor;
    const QList<QStringView> fields = line.trimmed().split(u'|');
    if ((fields.size() != 5 && fields.size() != 7) || fields[0] != u"floor")
        return floor;
    bool ok = true;
    const auto number = [&ok](QStringView field) {
        bool fieldOk = false;
        const double value = field.toDouble(&fieldOk);
        ok = ok && fieldOk && std::isfinite(value) && value >= 0.0;
        return value;
    };
    floor.loopMedianUs = number(fields[1]);
    floor.loopP99Us = number(fields[2]);
    floor.loopMaxUs = number(fields[3]);
    bool hzOk = false;
    floor.counterHz = fields[4].toLongLong(&hzOk);
    if (fields.size() == 7) {
        const auto word = [&ok](QStringView field) {
            const bool isWord = !field.isEmpty() && field.size() <= 24 &&
                                std::all_of(field.begin(), field.end(), [](QChar c) {
                                    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
                                });
            ok = ok && isWord;
            return field.toString();
        };
        floor.priority = word(fields[5]);
        floor.priorityAsked = word(fields[6]);
    }
    floor.known = ok && hzOk && floor.counterHz > 0;
    return floor.known ? floor : SamplerFloor{};
}

SamplerRun::SamplerRun(int sampleCount, QObject* parent)
    : QObject(parent), m_link(new SamplerLink(this)), m_timer(std::make_unique<QtRunTimer>()),
      m_sampleCount(sampleCount) {
    connect(m_link, &SamplerLink::lineReceived, this, [this](const QString& line) { listData(line); });
    connect(this, &SamplerRun::completeChanged, this, &SamplerRun::tellRunning);
    connect(this, &SamplerRun::stoppedChanged, this, &SamplerRun::tellRunning);
    // At 1000 lines a second and more, one change signal per line would have the pages re-read
    // their counters and rows many times per frame; one per batch (a frame's worth) is enough.
    connect(m_link, &SamplerLink::batchStarted, this, [this] { beginBatch(); });
    connect(m_link, &SamplerLink::batchDone, this, [this] { endBatch(); });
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
    if (m_timer)
        m_timer->disarm();
    delete m_link;
    m_link = nullptr;
}

void SamplerRun::setSampleCount(int count) {
    if (count == m_sampleCount)
        return;
    const Progress before = progress();
    m_sampleCount = count;
    emit sampleCountChanged();
    notify(before);
}

void SamplerRun::setBtnReset(bool on) {
    if (on == m_btnReset)
        return;
    m_btnReset = on;
    emit btnResetChanged();
}

void SamplerRun::setPadIdentity(const QString& identity) {
    if (identity == m_padIdentity)
        return;
    m_padIdentity = identity;
    emit padIdentityChanged();
}

void SamplerRun::setRunTimer(std::unique_ptr<RunTimer> timer) {
    if (m_timer)
        m_timer->disarm();
    m_timer = std::move(timer);
}

int SamplerRun::refusedCount() const {
    return m_complete ? std::max(m_refused, m_sampleCount - m_samplesIn) : m_refused;
}

QString SamplerRun::samplesText() const {
    const int refused = refusedCount();
    const bool missing = m_complete ? m_samplesIn < m_sampleCount : refused > 0;
    if (!missing)
        return {};
    const S texts;
    QString text = texts.samplesOf().arg(m_samplesIn).arg(m_sampleCount);
    if (refused > 0)
        text += QStringLiteral(" · ") + texts.samplesRefused().arg(refused);
    return text;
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

void SamplerRun::startSampler(QStringList arguments) {
    ++m_run;
    setStop(Stop::none, 0);
    if (!m_measuredPad.isEmpty()) {
        m_measuredPad.clear();
        emit measuredPadChanged();
    }
    m_goneNamed.clear();
    if (m_floor.known) {
        m_floor = {};
        emit floorChanged();
    }
    // One argv element each: an identity is never split or read by a shell.
    if (!m_padIdentity.isEmpty())
        arguments << QStringLiteral("--pad") << m_padIdentity;
    setStarted(true);
    setWaiting(false);
    if (m_timer) {
        m_timer->arm(kStillPadMs, [this, run = m_run] {
            if (run == m_run && running() && m_samplesIn == 0)
                setWaiting(true);
        });
    }
    if (m_link)
        m_link->start(arguments);
}

void SamplerRun::killProcess() {
    ++m_run;
    setStarted(false);
    setWaiting(false);
    if (m_timer)
        m_timer->disarm();
    setStop(Stop::none, 0);
    if (m_link)
        m_link->kill();
}

bool SamplerRun::running() const {
    return m_started && !m_complete && m_stop == Stop::none;
}

void SamplerRun::setStarted(bool started) {
    m_started = started;
    tellRunning();
}

void SamplerRun::tellRunning() {
    if (running() == m_wasRunning)
        return;
    m_wasRunning = running();
    emit runningChanged();
}

void SamplerRun::stopRun(Stop stop) {
    if (!running())
        return;
    ++m_run;
    setStarted(false);
    setWaiting(false);
    if (m_timer)
        m_timer->disarm();
    if (m_link)
        m_link->kill();
    consoleLine(QStringLiteral("Sampler run stopped after %1 of %2 samples (%3)")
                    .arg(m_samplesIn)
                    .arg(m_sampleCount)
                    .arg(QString::fromLatin1(QMetaEnum::fromType<Stop>().valueToKey(static_cast<int>(stop)))));
    setBtnReset(false);
    setStop(stop, 0);
}

void SamplerRun::padGone() {
    stopRun(Stop::padGone);
}

void SamplerRun::leavePage() {
    stopRun(Stop::leftPage);
}

void SamplerRun::stop() {
    stopRun(Stop::byUser);
}

void SamplerRun::listData(const QString& line) {
    QStringView text(line);
    if (text.endsWith(u'\r'))
        text.chop(1);
    QStringView rest;
    if (text == u"exit|0") {
        markComplete();
    } else if (statusLine(text, u"pad", &rest)) {
        if (m_measuredPad != rest) {
            m_measuredPad = rest.toString();
            emit measuredPadChanged();
        }
    } else if (statusLine(text, u"floor", &rest)) {
        const SamplerFloor floor = SamplerFloor::parse(text);
        if (floor.known) {
            m_floor = floor;
            emit floorChanged();
        } else {
            consoleLine(QStringLiteral("Sampler floor line not understood"));
        }
    } else if (statusLine(text, u"nopad", &rest) || statusLine(text, u"gone", &rest) ||
               statusLine(text, u"nosensor", &rest)) {
        // The exit code that follows names the stop; the identity goes to the console.
        consoleLine(QStringLiteral("Sampler: ") + text.toString());
        m_goneNamed = rest.toString();
    } else {
        takeDataLine(line);
    }
}

void SamplerRun::markComplete() {
    // Only the current child's lines get here (the link drops those of a killed one).
    if (m_complete)
        return;
    const Progress before = progress();
    m_complete = true;
    setStarted(false);
    setWaiting(false);
    if (m_timer)
        m_timer->disarm();
    runCompleted();
    notify(before);
}

void SamplerRun::sampleTaken(int index, bool fresh) {
    m_receivedCount = index + 1;
    if (fresh)
        ++m_samplesIn;
    if (m_waiting)
        setWaiting(false);
    if (m_timer && m_samplesIn == 1 && fresh)
        m_timer->disarm();
}

void SamplerRun::refuseLine() {
    ++m_refused;
    consoleLine(QStringLiteral("Deal pollRateListData err"));
}

void SamplerRun::clearRun() {
    m_receivedCount = 0;
    m_samplesIn = 0;
    m_refused = 0;
    m_complete = false;
}

void SamplerRun::samplerEnded(int how, int exitCode) {
    // After its last sample the sampler ends by itself: that is the normal end of a run. A clean
    // exit after as many lines as the count also completes it (an "exit|0" lost on the way).
    const auto ending = static_cast<SamplerLink::Ending>(how);
    if (ending == SamplerLink::Ending::exited && exitCode == 0 && m_samplesIn + m_refused >= m_sampleCount)
        markComplete();
    if (m_complete || !m_started)
        return;
    Stop stop = Stop::samplerEnded;
    switch (ending) {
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
        else if (exitCode == kSamplerExitNoPad)
            stop = Stop::padMissing;
        else if (exitCode == kSamplerExitPadGone)
            stop = Stop::padGone;
        else if (exitCode == kSamplerExitNoSensor)
            stop = Stop::noSensor;
        break;
    }
    setStarted(false);
    setWaiting(false);
    if (m_timer)
        m_timer->disarm();
    consoleLine(QStringLiteral("Sampler run stopped after %1 of %2 samples (%3, exit code %4)")
                    .arg(m_samplesIn)
                    .arg(m_sampleCount)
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

void SamplerRun::setWaiting(bool on) {
    if (on == m_waiting)
        return;
    m_waiting = on;
    emit waitingForMovementChanged();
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
    case Stop::padMissing:
        return texts.padNotConnected();
    case Stop::padGone:
        return texts.padDisconnected();
    case Stop::noSensor:
        return texts.padHasNoSensor();
    case Stop::leftPage:
        return texts.runStoppedOnLeave();
    case Stop::byUser:
        return {};
    }
    return {};
}

void SamplerRun::dispose() {
    killProcess();
}

void SamplerRun::beginBatch() {
    if (m_batchDepth++ > 0)
        return;
    m_batchBefore = progress();
    holdChanges();
}

void SamplerRun::endBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    releaseChanges();
    notify(m_batchBefore);
}

void SamplerRun::notify(const Progress& before) {
    if (m_batchDepth > 0)
        return; // told against the batch's start when it ends
    if (m_receivedCount != before.receivedCount || m_samplesIn != before.samplesIn || m_refused != before.refused)
        emit receivedCountChanged();
    if (m_complete != before.complete)
        emit completeChanged();
    if (samplesText() != before.samplesText)
        emit samplesTextChanged();
}
