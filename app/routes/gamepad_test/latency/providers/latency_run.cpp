#include "latency_run.h"

#include "common/console.h"
#include "common/platform/performance_counter.h"
#include "common/rig/serial_line.h"

#include <QMetaEnum>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMs = 1'000'000;
// A ping not answered in this time is lost.
constexpr qint64 kPingLostNs = 500 * kMs;
// Pings before the first press, and after the last (so that the mapping brackets every press).
constexpr int kMappingPings = 8;
constexpr int kFinishingPings = 5;
// The rig answers no ping for this long: it is gone or hung.
constexpr qint64 kRigSilentNs = 3000 * kMs;

} // namespace

LatencyRun::LatencyRun(SerialLine* line, QObject* parent)
    : QObject(parent), m_line(line), m_clock([] { return performanceCounterNs(); }) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &LatencyRun::advance);
    if (!m_line)
        return;
    connect(m_line, &SerialLine::opened, this, [this] {
        if (m_stage != Stage::opening)
            return;
        setStage(Stage::greeting);
        m_nextGreetingNs = now();
        advance();
    });
    connect(m_line, &SerialLine::failed, this, [this](SerialLine::Failure failure, const QString& detail) {
        if (m_stage == Stage::opening)
            halt(Stop::portFailed,
                 QString::fromLatin1(QMetaEnum::fromType<SerialLine::Failure>().valueToKey(int(failure))) +
                     QStringLiteral(": ") + detail);
        else
            halt(Stop::rigLost, detail);
    });
    connect(m_line, &SerialLine::received, this, &LatencyRun::received);
    connect(m_line, &SerialLine::wrote, this, &LatencyRun::wrote);
}

LatencyRun::~LatencyRun() = default;

void LatencyRun::setOwnTimer(bool on) {
    if (!on)
        m_timer.stop();
    else if (running())
        m_timer.start();
    m_ownTimer = on;
}

void LatencyRun::start(const QString& port, const Options& options) {
    m_options = options;
    m_stop = Stop::none;
    m_stopDetail.clear();
    m_splitter = LineSplitter();
    m_unwrap.reset();
    m_hello = {};
    m_greetings = 0;
    m_extraHellos = 0;
    m_heardAnything = false;
    m_open.clear();
    m_pingAsked.clear();
    m_pings.clear();
    m_lostPings = 0;
    m_mappingPings = 0;
    m_mapping = {};
    PressScheduleOptions schedule = options.schedule;
    schedule.count = options.presses;
    schedule.seed = options.seed;
    m_schedule = makePressSchedule(schedule);
    m_records.clear();
    m_done = 0;
    m_pressOut = false;
    m_soFar.clear();
    m_finishingPings = 0;
    m_garbled = 0;
    m_rigErrors = 0;
    m_outcome = {};
    setStage(Stage::opening);
    if (m_ownTimer)
        m_timer.start();
    if (m_line)
        m_line->open(port);
}

void LatencyRun::cancel(Stop why) {
    halt(why);
}

void LatencyRun::setStage(Stage stage) {
    if (stage == m_stage)
        return;
    m_stage = stage;
    if (!running())
        m_timer.stop();
    emit stageChanged();
}

void LatencyRun::halt(Stop why, const QString& detail) {
    if (!running())
        return;
    m_stop = why;
    m_stopDetail = detail;
    // A rig that may still hold the pad's button lets go of it.
    if (m_line && why != Stop::portFailed && why != Stop::rigLost)
        m_line->write(rig::stopCommand(), kOtherTag);
    consoleLine(QStringLiteral("Latency run stopped after %1 of %2 presses (%3)%4; pings answered %5, lost %6; "
                               "lines not understood %7, rig errors %8")
                    .arg(m_done)
                    .arg(m_options.presses)
                    .arg(QString::fromLatin1(QMetaEnum::fromType<Stop>().valueToKey(int(why))))
                    .arg(detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)
                    .arg(m_pings.size())
                    .arg(m_lostPings)
                    .arg(m_garbled)
                    .arg(m_rigErrors));
    refit();
    m_outcome = classifyPresses(m_records, m_mapping, m_options.mode == Mode::selfTest, m_options.answerTimeoutMs);
    setStage(Stage::stopped);
    emit finished();
}

void LatencyRun::finish() {
    refit();
    m_outcome = classifyPresses(m_records, m_mapping, m_options.mode == Mode::selfTest, m_options.answerTimeoutMs);
    setStage(Stage::done);
    emit finished();
}

void LatencyRun::received(const QByteArray& bytes, qint64 hostNs) {
    if (!running())
        return;
    m_splitter.feed(bytes, [this, hostNs](const QString& line) { take(rig::parseLine(line), hostNs); });
    advance();
}

void LatencyRun::wrote(quint64 tag, qint64 hostNs) {
    if (tag & kPingTag) {
        if (auto it = m_open.find(quint32(tag)); it != m_open.end())
            it->second.hostSentNs = hostNs;
    } else if (tag & kPressTag) {
        const qsizetype index = qsizetype(quint32(tag)) - 1;
        if (index >= 0 && index < m_records.size())
            m_records[index].commandNs = hostNs;
    }
}

void LatencyRun::take(const rig::Message& message, qint64 hostNs) {
    m_heardAnything = true;
    if (std::holds_alternative<rig::Garbled>(message)) {
        ++m_garbled;
        return;
    }
    if (const auto* hello = std::get_if<rig::Hello>(&message)) {
        if (m_stage == Stage::greeting) {
            if (hello->protocol != quint32(rig::protocolVersion)) {
                halt(Stop::otherProtocol, QString::number(hello->protocol));
                return;
            }
            m_hello = *hello;
            setStage(Stage::mapping);
            m_mappingSinceNs = now();
            m_nextPingNs = m_mappingSinceNs;
        } else if (m_stage == Stage::mapping && m_extraHellos < m_greetings + 1) {
            // The answer to another "version", or the greeting of a rig that reset when the port
            // opened: its clock may have started again, so the mapping starts again too.
            ++m_extraHellos;
            m_unwrap.reset();
            m_pings.clear();
            m_open.clear();
            m_pingAsked.clear();
            m_mappingPings = 0;
            m_mapping = {};
            // And the rig gets its whole time again to answer the new mapping's pings.
            m_mappingSinceNs = now();
            m_nextPingNs = m_mappingSinceNs;
        } else if (m_stage != Stage::opening) {
            // A greeting in the middle of a run: the rig was reset, its clock with it.
            halt(Stop::rigLost, QStringLiteral("the rig restarted"));
        }
        return;
    }
    if (m_stage == Stage::greeting || m_stage == Stage::opening)
        return; // an answer to an earlier run's command, or noise before the greeting
    // Every stamp is unwrapped in the order it came, whatever becomes of it.
    if (const auto* pong = std::get_if<rig::Pong>(&message)) {
        const qint64 t = m_unwrap.unwrap(pong->t);
        if (auto it = m_open.find(pong->id); it != m_open.end() && it->second.hostSentNs != 0) {
            it->second.rigInUs = t;
            it->second.hostBackNs = hostNs;
        }
    } else if (const auto* sent = std::get_if<rig::Sent>(&message)) {
        const qint64 t = m_unwrap.unwrap(sent->t);
        if (auto it = m_open.find(sent->id); it != m_open.end() && it->second.hostBackNs != 0) {
            it->second.rigOutUs = t;
            m_pings.push_back(it->second);
            m_open.erase(it);
            m_pingAsked.erase(sent->id);
            m_lastPingAnsweredNs = hostNs;
            if (m_stage == Stage::mapping)
                ++m_mappingPings;
            if (m_stage == Stage::finishing)
                ++m_finishingPings;
            refit();
        }
    } else if (const auto* down = std::get_if<rig::Down>(&message)) {
        const qint64 t = m_unwrap.unwrap(down->t);
        if (!m_records.isEmpty() && m_records.back().id == down->id && !m_records.back().rigDownUs)
            m_records.back().rigDownUs = t;
    } else if (const auto* up = std::get_if<rig::Up>(&message)) {
        const qint64 t = m_unwrap.unwrap(up->t);
        if (!m_records.isEmpty() && m_records.back().id == up->id && m_records.back().rigDownUs &&
            !m_records.back().rigUpUs)
            m_records.back().rigUpUs = t;
    } else if (const auto* input = std::get_if<rig::Input>(&message)) {
        const qint64 t = m_unwrap.unwrap(input->t);
        if (m_options.mode == Mode::selfTest && !m_records.isEmpty()) {
            PressRecord& r = m_records.back();
            if (input->closed && r.rigDownUs && !r.inputDownUs && t >= *r.rigDownUs) {
                r.inputDownUs = t;
                r.answerDownNs = hostNs;
            } else if (!input->closed && r.rigUpUs && r.inputDownUs && !r.inputUpUs && t >= *r.rigUpUs) {
                r.inputUpUs = t;
                r.answerUpNs = hostNs;
            }
        }
    } else if (const auto* error = std::get_if<rig::Error>(&message)) {
        ++m_rigErrors;
        consoleLine(QStringLiteral("Rig: error %1 %2").arg(error->code, error->word));
        // The current press was refused (or garbled on its way): it is not made.
        if (error->word == u"press" && m_pressOut && !m_records.isEmpty() && !m_records.back().rigDownUs)
            m_refused = true;
    }
}

void LatencyRun::padEvent(bool pressed, qint64 hostNs) {
    if (m_options.mode != Mode::pad || m_records.isEmpty())
        return;
    // The press whose command came last before the event: events reach the holder up to a frame
    // late, when the next press may already have been asked for.
    for (qsizetype i = m_records.size(); i-- > 0;) {
        PressRecord& r = m_records[i];
        if (r.commandNs > hostNs)
            continue;
        if (pressed && !r.answerDownNs)
            r.answerDownNs = hostNs;
        else if (!pressed && r.answerDownNs && !r.answerUpNs && hostNs >= *r.answerDownNs)
            r.answerUpNs = hostNs;
        break;
    }
    if (running())
        advance();
}

qint64 LatencyRun::hostOf(qint64 rigUs) const {
    if (!m_mapping.valid)
        return 0;
    return m_mapping.hostRefNs +
           qint64(std::llround(m_mapping.offsetNs + double(rigUs - m_mapping.rigRefUs) * m_mapping.nsPerRigUs));
}

void LatencyRun::sendPing(qint64 at) {
    const quint32 id = m_nextPing++;
    m_open[id] = rig::PingStamps{};
    m_pingAsked[id] = at;
    m_line->write(rig::pingCommand(id), kPingTag | id);
}

void LatencyRun::sendPress(qint64 at) {
    const qsizetype index = m_records.size();
    const ScheduledPress& p = m_schedule[std::size_t(index)];
    PressRecord r;
    r.id = quint32(index + 1);
    r.commandNs = at;
    m_records.append(r);
    m_pressOut = true;
    m_refused = false;
    m_pressAskedNs = at;
    m_line->write(rig::pressCommand(r.id, p.gapUs, p.holdUs), kPressTag | r.id);
}

void LatencyRun::completePress(qint64 at) {
    const PressRecord& r = m_records.back();
    if (m_options.mode == Mode::selfTest && r.rigDownUs && r.inputDownUs)
        m_soFar.push_back(double(*r.inputDownUs - *r.rigDownUs) / 1000.0);
    else if (m_options.mode == Mode::pad && r.rigDownUs && r.answerDownNs && m_mapping.valid) {
        const double ms = m_mapping.hostNsAfter(*r.answerDownNs, *r.rigDownUs) / 1e6;
        if (ms >= -m_mapping.boundNsAt(*r.rigDownUs) / 1e6 && ms <= m_options.answerTimeoutMs)
            m_soFar.push_back(ms);
    }
    ++m_done;
    m_pressOut = false;
    m_readyNs = at;
    emit progressed();
    if (m_options.mode == Mode::pad && m_done == m_options.silentAfter) {
        const bool anyAnswer = std::any_of(m_records.begin(), m_records.end(),
                                           [](const PressRecord& p) { return p.answerDownNs.has_value(); });
        if (!anyAnswer)
            halt(Stop::padSilent);
    }
}

void LatencyRun::refit() {
    m_mapping = rig::fitClockMapping(m_pings);
}

double LatencyRun::runningMedianMs() const {
    if (m_soFar.empty())
        return 0.0;
    std::vector<double> v = m_soFar;
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(mid), v.end());
    if (v.size() % 2)
        return v[mid];
    const double upper = v[mid];
    return (*std::max_element(v.begin(), v.begin() + std::ptrdiff_t(mid)) + upper) / 2.0;
}

void LatencyRun::advance() {
    if (!running() || !m_line)
        return;
    // Until the port has opened (its answer comes from the line's thread, late on a busy machine or
    // from a slow driver) nothing goes out and no silence is counted.
    if (m_stage == Stage::opening)
        return;
    const qint64 t = now();

    if (m_stage == Stage::greeting) {
        if (t < m_nextGreetingNs)
            return;
        if (m_greetings >= m_options.greetingTries) {
            halt(Stop::notARig, m_heardAnything ? QString() : QStringLiteral("no answer"));
            return;
        }
        ++m_greetings;
        m_nextGreetingNs = t + m_options.greetingEveryMs * kMs;
        m_line->write(rig::versionCommand(), kOtherTag);
        return;
    }

    // Pings: one out at a time, every pingEveryMs (faster while mapping and finishing).
    for (auto it = m_pingAsked.begin(); it != m_pingAsked.end();) {
        if (t - it->second > kPingLostNs) {
            ++m_lostPings;
            m_open.erase(it->first);
            it = m_pingAsked.erase(it);
        } else {
            ++it;
        }
    }
    const qint64 every = m_stage == Stage::pressing ? m_options.pingEveryMs * kMs : 20 * kMs;
    if (m_open.empty() && t >= m_nextPingNs) {
        sendPing(t);
        m_nextPingNs = t + every;
    }

    if (m_stage == Stage::mapping) {
        if (m_mappingPings >= kMappingPings || (t - m_mappingSinceNs > kRigSilentNs && m_mappingPings > 0)) {
            setStage(Stage::pressing);
            m_lastPingAnsweredNs = t;
            m_readyNs = t;
        } else if (t - m_mappingSinceNs > kRigSilentNs) {
            halt(Stop::rigSilent, QStringLiteral("no ping answered"));
        }
        return;
    }
    if (t - m_lastPingAnsweredNs > kRigSilentNs) {
        halt(Stop::rigSilent, QStringLiteral("no ping answered"));
        return;
    }

    if (m_stage == Stage::finishing) {
        if (m_finishingPings >= kFinishingPings || t - m_finishingSinceNs > 1500 * kMs)
            finish();
        return;
    }

    // Pressing.
    if (!m_pressOut) {
        if (m_done >= m_options.presses) {
            setStage(Stage::finishing);
            m_finishingSinceNs = t;
            return;
        }
        if (t >= m_readyNs)
            sendPress(t);
        return;
    }
    const PressRecord& r = m_records.back();
    const ScheduledPress& p = m_schedule[std::size_t(m_records.size() - 1)];
    if (!r.rigDownUs) {
        // Refused, or lost on the way: not made. The rig may still hold it; "stop" makes sure.
        if (m_refused || t - m_pressAskedNs > qint64(p.gapUs) * 1000 + 500 * kMs) {
            m_line->write(rig::stopCommand(), kOtherTag);
            completePress(t);
        }
        return;
    }
    const qint64 timeout = qint64(m_options.answerTimeoutMs) * kMs;
    if (!r.rigUpUs) {
        // The release line lost on the way: the rig made it all the same, after its hold.
        if (t - hostOf(*r.rigDownUs) > qint64(p.holdUs) * 1000 + timeout + 500 * kMs)
            completePress(t);
        return;
    }
    const bool answered = m_options.mode == Mode::selfTest ? r.inputUpUs.has_value() : r.answerUpNs.has_value();
    if (answered || t - hostOf(*r.rigUpUs) > timeout)
        completePress(t);
}
