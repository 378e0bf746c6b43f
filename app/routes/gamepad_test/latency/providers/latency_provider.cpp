#include "latency_provider.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/platform/performance_counter.h"
#include "common/process/sampler_link.h"
#include "common/process/sampler_run.h"
#include "common/rig/qt_serial_line.h"
#include "providers/pad_under_test.h"
#include "routes/gamepad_test/buttons/models/pad_labels.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr int kButtons = 15; // SDL's game-controller buttons A … d-pad right

// The sampler's clock line, "clock|<Hz>|<ns>".
bool clockLine(QStringView line, qint64* ns) {
    const QList<QStringView> f = line.split(u'|');
    if (f.size() != 3 || f[0] != u"clock")
        return false;
    bool ok = false;
    *ns = f[2].toLongLong(&ok);
    return ok;
}

QString ms(double v) {
    return QString::number(v, 'f', 2);
}

} // namespace

LatencyProvider::LatencyProvider(PadUnderTest* pad, SerialLine* line, QObject* parent)
    : QObject(parent), m_pad(pad), m_line(line), m_sampler(new SamplerLink(this)) {
    if (!m_line) {
        m_ownLine = std::make_unique<QtSerialLine>();
        m_line = m_ownLine.get();
    }
    m_run = new LatencyRun(m_line, this);
    connect(m_run, &LatencyRun::stageChanged, this, &LatencyProvider::stateChanged);
    connect(m_run, &LatencyRun::progressed, this, &LatencyProvider::progressChanged);
    connect(m_run, &LatencyRun::finished, this, &LatencyProvider::runFinished);
    connect(m_sampler, &SamplerLink::lineReceived, this, &LatencyProvider::samplerLine);
    connect(m_sampler, &SamplerLink::ended, this, [this](SamplerLink::Ending how, int exitCode) {
        QMetaObject::invokeMethod(
            this, [this, how, exitCode] { samplerEnded(int(how), exitCode); }, Qt::QueuedConnection);
    });
    if (m_pad) {
        connect(m_pad, &PadUnderTest::padChanged, this, [this] {
            emit buttonLabelsChanged();
            // The pad under test went, or became another: its run cannot go on.
            if (running() && m_run->options().mode == LatencyRun::Mode::pad &&
                (!m_pad->present() || m_pad->identity() != m_resultPadIdentity)) {
                m_padStop = S().padDisconnected();
                m_stopForPad = true;
                if (m_waitingForSampler) {
                    stopSampler();
                    setNotice(m_padStop);
                    emit stateChanged();
                } else {
                    m_run->cancel(LatencyRun::Stop::padGone);
                }
            }
        });
    }
}

LatencyProvider::~LatencyProvider() {
    dispose();
}

void LatencyProvider::setSamplerProgram(const QString& program) {
    m_sampler->setProgram(program);
}

void LatencyProvider::setSamplerEnvironment(const QProcessEnvironment& environment) {
    m_sampler->setEnvironment(environment);
}

void LatencyProvider::refreshPorts() {
    QStringList ports, descriptions;
    for (const QtSerialLine::Port& p : QtSerialLine::availablePorts()) {
        ports << p.name;
        descriptions << p.description;
    }
    if (ports != m_ports || descriptions != m_descriptions) {
        m_ports = ports;
        m_descriptions = descriptions;
        emit portsChanged();
    }
    if (m_port.isEmpty() && !m_ports.isEmpty())
        setPort(m_ports.front());
}

void LatencyProvider::setPort(const QString& port) {
    const QString trimmed = port.trimmed();
    if (trimmed == m_port)
        return;
    m_port = trimmed;
    emit portChanged();
    emit selfTestChanged();
}

void LatencyProvider::setButton(int button) {
    if (button < 0 || button >= kButtons || button == m_button)
        return;
    m_button = button;
    emit buttonChanged();
}

void LatencyProvider::setPresses(int presses) {
    if (presses < 1 || presses == m_presses)
        return;
    m_presses = presses;
    emit pressesChanged();
}

void LatencyProvider::setConnection(int connection) {
    if (connection < cable || connection > dongle || connection == m_connection)
        return;
    m_connection = connection;
    emit connectionChanged();
}

QString LatencyProvider::connectionName(int connection) {
    switch (connection) {
    case bluetooth:
        return QStringLiteral("bluetooth");
    case dongle:
        return QStringLiteral("dongle");
    default:
        return QStringLiteral("cable");
    }
}

QString LatencyProvider::buttonLabel(int button) const {
    const int type = m_pad ? m_pad->state().padType : 0;
    const QString label = padlabels::buttonLabel(type, button);
    return label.isEmpty() ? S().latencyButtonNumber().arg(button) : label;
}

QStringList LatencyProvider::buttonLabels() const {
    QStringList labels;
    for (int b = 0; b < kButtons; ++b)
        labels << buttonLabel(b);
    return labels;
}

LatencyProvider::SelfTest LatencyProvider::selfTest() const {
    const auto it = m_selfTests.find(m_port);
    if (it == m_selfTests.end())
        return SelfTest::none;
    return it->second ? SelfTest::passed : SelfTest::failed;
}

QString LatencyProvider::selfTestText() const {
    return selfTest() == SelfTest::none ? S().latencySelfTestFirst() : m_selfTestSummary;
}

QString LatencyProvider::progressText() const {
    if (!running())
        return {};
    const S s;
    switch (m_run->stage()) {
    case LatencyRun::Stage::opening:
    case LatencyRun::Stage::greeting:
        return s.latencyConnecting().arg(m_port);
    case LatencyRun::Stage::mapping:
        return s.latencyMapping();
    default:
        break;
    }
    if (m_waitingForSampler)
        return s.latencyWaitingForPad();
    return s.latencyProgress().arg(m_run->pressesDone()).arg(m_run->options().presses);
}

QString LatencyProvider::medianSoFarText() const {
    if (m_run->timedSoFar() == 0)
        return {};
    const bool self = m_run->options().mode == LatencyRun::Mode::selfTest;
    const double v = m_run->runningMedianMs();
    return S().latencyMedianSoFar().arg(self ? QString::number(v * 1000.0, 'f', 0) + QStringLiteral(" µs")
                                             : ms(v) + QStringLiteral(" ms"));
}

QString LatencyProvider::summaryText() const {
    if (!m_hasResult)
        return {};
    const S s;
    if (m_result.selfTest)
        return s.latencySelfTestSummary().arg(m_result.press.count).arg(ms(m_result.serial.medianMs));
    return s.latencyOnTime()
        .arg(QString::number(m_result.press.onTimeShare * 100.0, 'f', 1))
        .arg(QString::number(m_result.release.onTimeShare * 100.0, 'f', 1));
}

QString LatencyProvider::countsText() const {
    if (!m_hasResult)
        return {};
    return S()
        .latencyCounts()
        .arg(m_result.earlyPresses)
        .arg(m_result.earlyReleases)
        .arg(m_result.missedPresses)
        .arg(m_result.missedReleases)
        .arg(m_result.notPressed);
}

QString LatencyProvider::boundText() const {
    if (!m_hasResult)
        return {};
    return S()
        .latencyBound()
        .arg(QString::number(m_result.boundMs, 'f', 3))
        .arg(QString::number(m_run->mapping().driftPpm(), 'f', 1));
}

QString LatencyProvider::gridText() const {
    if (!m_hasResult || m_result.selfTest)
        return {};
    if (!m_result.grid.found)
        return S().latencyNoGrid();
    return S()
        .latencyGrid()
        .arg(QString::number(m_result.grid.periodNs / 1e6, 'f', 3))
        .arg(QString::number(1e9 / m_result.grid.periodNs, 'f', 0));
}

void LatencyProvider::setNotice(const QString& text) {
    if (text == m_notice)
        return;
    m_notice = text;
    emit noticeChanged();
}

void LatencyProvider::beginSelfTest() {
    if (running())
        return;
    if (m_port.isEmpty()) {
        setNotice(S().latencyNoPort());
        return;
    }
    startRun(LatencyRun::Mode::selfTest);
}

void LatencyProvider::begin() {
    if (running())
        return;
    const S s;
    if (m_port.isEmpty()) {
        setNotice(s.latencyNoPort());
        return;
    }
    if (selfTest() != SelfTest::passed) {
        setNotice(s.latencyNeedsSelfTest());
        return;
    }
    if (!m_pad || !m_pad->present()) {
        setNotice(s.stickCheckNeedsPad());
        return;
    }
    startPadRun();
}

void LatencyProvider::clearResult() {
    if (!m_hasResult)
        return;
    m_hasResult = false;
    m_figures.clear();
    emit resultChanged();
}

void LatencyProvider::startRun(LatencyRun::Mode mode) {
    setNotice({});
    // The page shows the run going, not the last one's figures (a self-test's stay in its line).
    clearResult();
    LatencyRun::Options o = m_baseOptions;
    o.mode = mode;
    o.presses = mode == LatencyRun::Mode::selfTest ? kSelfTestPresses : m_presses;
    // A fresh schedule each run, and one that can be told again: the seed goes to the console.
    o.seed = quint64(QDateTime::currentMSecsSinceEpoch()) ^ (m_runSeed++ * 0x9e3779b97f4a7c15ULL);
    consoleLine(QStringLiteral("Latency run: %1, %2 presses on %3, seed %4")
                    .arg(mode == LatencyRun::Mode::selfTest ? QStringLiteral("self-test") : QStringLiteral("pad"))
                    .arg(o.presses)
                    .arg(m_port)
                    .arg(o.seed));
    m_stopForPad = false;
    m_run->start(m_port, o);
    emit stateChanged();
    emit progressChanged();
}

void LatencyProvider::startPadRun() {
    setNotice({});
    clearResult();
    m_resultPad = m_pad->name();
    m_resultPadIdentity = m_pad->identity();
    m_resultButton = m_button;
    m_resultConnection = m_connection;
    m_otherButtons.clear();
    m_samplerClockSeen = false;
    m_samplerPadSeen = false;
    m_stopForPad = false;
    m_padStop.clear();
    m_waitingForSampler = true;
    // Every press and release, and room for bounces and other buttons.
    m_sampler->start({QStringLiteral("latency"), QString::number(m_presses * 2 + 2000), QStringLiteral("--pad"),
                      m_resultPadIdentity});
    emit stateChanged();
    emit progressChanged();
}

void LatencyProvider::samplerLine(const QString& line) {
    QStringView text(line);
    if (text.endsWith(u'\r'))
        text.chop(1);
    qint64 clockNs = 0;
    if (clockLine(text, &clockNs)) {
        // The sampler read the counter a moment ago: a clock that is another one is far away.
        const qint64 here = performanceCounterNs();
        if (clockNs > here || here - clockNs > 5'000'000'000LL) {
            consoleLine(QStringLiteral("Latency: the sampler's clock reads %1 ns, this computer's %2 ns")
                            .arg(clockNs)
                            .arg(here));
            m_padStop = S().latencyClockMismatch();
            stopSampler();
            setNotice(m_padStop);
            emit stateChanged();
            return;
        }
        m_samplerClockSeen = true;
    } else if (text.startsWith(u"pad|")) {
        m_samplerPadSeen = true;
    } else if (text.startsWith(u'|')) {
        // "|index|button|state|ns"
        const QList<QStringView> f = text.split(u'|');
        bool okButton = false, okState = false, okNs = false;
        if (f.size() == 5) {
            const int button = f[2].toInt(&okButton);
            const int state = f[3].toInt(&okState);
            const qint64 ns = f[4].toLongLong(&okNs);
            if (okButton && okState && okNs && (state == 0 || state == 1)) {
                if (button == m_resultButton)
                    m_run->padEvent(state == 1, ns);
                else
                    ++m_otherButtons[button];
                return;
            }
        }
        consoleLine(QStringLiteral("Latency: sampler line not understood"));
        return;
    }
    if (m_waitingForSampler && m_samplerClockSeen && m_samplerPadSeen) {
        m_waitingForSampler = false;
        startRun(LatencyRun::Mode::pad);
    }
}

void LatencyProvider::samplerEnded(int how, int exitCode) {
    const bool wasWaiting = m_waitingForSampler;
    if (!wasWaiting && !(m_run->running() && m_run->options().mode == LatencyRun::Mode::pad))
        return;
    const S s;
    QString why;
    switch (static_cast<SamplerLink::Ending>(how)) {
    case SamplerLink::Ending::failedToStart:
        why = s.samplerMissing();
        break;
    case SamplerLink::Ending::crashed:
        why = s.samplerCrashed();
        break;
    case SamplerLink::Ending::exited:
        why = exitCode == SamplerRun::kSamplerExitNoPad || exitCode == SamplerRun::kSamplerExitPadGone
                  ? s.padDisconnected()
              : exitCode == SamplerRun::kSamplerExitNoDevice         ? s.noControllerFound()
              : exitCode == SamplerRun::kSamplerExitNoGameController ? s.controllerNotUsable()
              : exitCode == SamplerRun::kSamplerExitNoSdl            ? s.samplerNoSdl()
                                                                     : s.samplerEnded().arg(exitCode);
        break;
    }
    m_padStop = why;
    m_stopForPad = true;
    if (wasWaiting) {
        m_waitingForSampler = false;
        setNotice(why);
        emit stateChanged();
        return;
    }
    m_run->cancel(LatencyRun::Stop::padGone);
}

void LatencyProvider::stopSampler() {
    m_waitingForSampler = false;
    m_sampler->kill();
}

void LatencyProvider::runFinished() {
    const bool self = m_run->options().mode == LatencyRun::Mode::selfTest;
    stopSampler();
    m_line->close();
    const LatencyOutcome& out = m_run->outcome();
    const S s;
    if (self) {
        const bool complete = m_run->stage() == LatencyRun::Stage::done;
        // Nothing early (the mapping holds), nearly every edge looped back (a line that loses a few
        // of its lines still serves: what comes is stamped right), the loop itself quick.
        const int lost = out.missedPresses + out.missedReleases + out.notPressed;
        const double looped = double(std::min(out.press.count, out.release.count)) / double(kSelfTestPresses);
        const bool passed = complete && out.earlyPresses + out.earlyReleases == 0 && looped >= 0.95 &&
                            out.press.medianMs < 1.0 && out.release.medianMs < 1.0 && out.boundMs < 2.0;
        if (complete || m_selfTests.count(m_port) == 0 || !m_selfTests[m_port])
            m_selfTests[m_port] = passed && complete;
        m_selfTestResult = out;
        if (complete) {
            QString text = (passed ? s.latencySelfTestPassed() : s.latencySelfTestFailed())
                               .arg(QString::number(out.press.medianMs * 1000.0, 'f', 0),
                                    QString::number(out.release.medianMs * 1000.0, 'f', 0), ms(out.serial.medianMs),
                                    QString::number(out.boundMs, 'f', 3));
            if (!passed)
                text = text.arg(lost).arg(out.earlyPresses + out.earlyReleases);
            else if (lost > 0)
                text += u' ' + s.latencySelfTestLost().arg(lost);
            m_selfTestSummary = text;
        } else {
            m_selfTestSummary = s.latencySelfTestUnfinished();
        }
        emit selfTestChanged();
    }
    m_result = out;
    m_resultDriftPpm = m_run->mapping().driftPpm();
    m_hasResult = out.press.count + out.release.count > 0 || !out.samples.isEmpty();
    if (m_hasResult)
        m_figures.setFigures(out.press, out.release, self);
    else
        m_figures.clear();
    if (m_run->stage() == LatencyRun::Stage::done)
        setNotice(self ? m_selfTestSummary : s.latencyDone().arg(out.press.count).arg(ms(out.press.medianMs)));
    else
        setNotice(stopNotice());
    emit resultChanged();
    emit stateChanged();
    emit progressChanged();
    if (!self && m_run->stage() == LatencyRun::Stage::done)
        emit padRunCompleted();
}

QString LatencyProvider::stopNotice() const {
    const S s;
    switch (m_run->stop()) {
    case LatencyRun::Stop::none:
        return {};
    case LatencyRun::Stop::portFailed:
        return s.latencyPortFailed().arg(m_port, m_run->stopDetail());
    case LatencyRun::Stop::notARig:
        return s.latencyNotARig().arg(m_port);
    case LatencyRun::Stop::otherProtocol:
        return s.latencyOtherProtocol().arg(m_run->stopDetail()).arg(rig::protocolVersion);
    case LatencyRun::Stop::rigLost:
        return s.latencyRigLost();
    case LatencyRun::Stop::rigSilent:
        return s.latencyRigSilent();
    case LatencyRun::Stop::padSilent: {
        if (!m_otherButtons.empty()) {
            const auto most = std::max_element(m_otherButtons.begin(), m_otherButtons.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
            return s.latencyPadAnsweredOther().arg(buttonLabel(most->first), buttonLabel(m_resultButton));
        }
        return s.latencyPadSilent();
    }
    case LatencyRun::Stop::padGone:
        return m_padStop.isEmpty() ? s.padDisconnected() : m_padStop;
    case LatencyRun::Stop::cancelled:
        return m_stopForPad ? m_padStop : s.latencyCancelled();
    }
    return {};
}

void LatencyProvider::showStored(const LatencyOutcome& outcome, const QString& padName, double driftPpm) {
    m_result = outcome;
    m_resultPad = padName;
    m_resultDriftPpm = driftPpm;
    m_hasResult = true;
    m_figures.setFigures(outcome.press, outcome.release, outcome.selfTest);
    emit resultChanged();
}

void LatencyProvider::reset() {
    if (running()) {
        if (m_waitingForSampler) {
            stopSampler();
            emit stateChanged();
        } else {
            m_run->cancel();
        }
    }
    clearResult();
    m_result = {};
    setNotice({});
}

void LatencyProvider::leavePage() {
    if (!running())
        return;
    m_padStop = S().runStoppedOnLeave();
    m_stopForPad = true;
    if (m_waitingForSampler) {
        stopSampler();
        setNotice(m_padStop);
        emit stateChanged();
        return;
    }
    m_run->cancel();
}

void LatencyProvider::dispose() {
    if (m_run && m_run->running())
        m_run->cancel();
    if (m_sampler)
        m_sampler->kill();
    if (m_line)
        m_line->close();
}
