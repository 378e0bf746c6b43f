#pragma once

#include "common/process/line_splitter.h"
#include "common/rig/clock_mapping.h"
#include "common/rig/rig_protocol.h"
#include "routes/gamepad_test/latency/models/latency_result.h"
#include "routes/gamepad_test/latency/models/press_schedule.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

class SerialLine;

// One latency run with the rig, from opening its port to the last release: the greeting and its
// version, pings through the whole run for the clock mapping, the presses on their schedule and
// the answers to each (the pad's button events, handed in by the holder, or in a self-test the
// rig's own input), and the verdicts at the end. It owns no port and no sampler: the holder gives
// it the line and the pad's events. Time comes from the performance counter (or the clock given).
//
// A press counts as answered within answerTimeoutMs of its edge; the next one is sent as soon as
// the last release was answered or timed out, its gap counted by the rig from then.
class LatencyRun : public QObject {
    Q_OBJECT
public:
    enum class Mode { selfTest, pad };
    Q_ENUM(Mode)
    enum class Stage { idle, opening, greeting, mapping, pressing, finishing, done, stopped };
    Q_ENUM(Stage)
    enum class Stop {
        none,
        portFailed,    // the port could not be opened (stopDetail says why)
        notARig,       // no greeting of a rig came
        otherProtocol, // a rig of another protocol version (stopDetail: its version)
        rigLost,       // the port went away during the run (the rig was pulled out)
        rigSilent,     // the rig stopped answering pings, or made no press it was asked for
        padSilent,     // the first presses were all missed: the pad does not answer
        padGone,       // the pad under test went away (or its sampler ended)
        cancelled,     // Reset, another pad, the page left
    };
    Q_ENUM(Stop)

    struct Options {
        Mode mode = Mode::pad;
        int presses = 1000;
        quint64 seed = 1;
        int answerTimeoutMs = 300;
        int pingEveryMs = 50;
        int greetingTries = 4;
        int greetingEveryMs = 700;
        // Presses all missed at the start before the pad counts as silent.
        int silentAfter = 5;
        PressScheduleOptions schedule; // count and seed are taken from above
    };

    explicit LatencyRun(SerialLine* line, QObject* parent = nullptr);
    ~LatencyRun() override;

    // Another clock than the performance counter (tests); before start().
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Drives the timers itself every few ms unless tests call advance() instead.
    void setOwnTimer(bool on);

    void start(const QString& port, const Options& options);
    // Ends the run: the rig gets "stop" so that no button stays held; what was measured stays.
    void cancel(Stop why = Stop::cancelled);

    // The pad's button under test changed, stamped on the performance counter.
    void padEvent(bool pressed, qint64 hostNs);
    // Checks the deadlines: a ping or a greeting to send, a press to make or to give up on.
    void advance();

    [[nodiscard]] Stage stage() const { return m_stage; }
    [[nodiscard]] Stop stop() const { return m_stop; }
    [[nodiscard]] QString stopDetail() const { return m_stopDetail; }
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] bool running() const {
        return m_stage != Stage::idle && m_stage != Stage::done && m_stage != Stage::stopped;
    }
    [[nodiscard]] int pressesDone() const { return m_done; }
    // The median latency of the presses answered so far (ms, through the mapping of the moment).
    [[nodiscard]] double runningMedianMs() const;
    [[nodiscard]] int timedSoFar() const { return int(m_soFar.size()); }
    [[nodiscard]] const rig::Hello& hello() const { return m_hello; }
    [[nodiscard]] int garbledLines() const { return m_garbled; }
    [[nodiscard]] int rigErrors() const { return m_rigErrors; }
    [[nodiscard]] int lostPings() const { return m_lostPings; }
    [[nodiscard]] const QList<PressRecord>& records() const { return m_records; }
    [[nodiscard]] const std::vector<rig::PingStamps>& pings() const { return m_pings; }
    // The verdicts on everything recorded, through the mapping of all pings; once the run is over
    // (done or stopped) the final one.
    [[nodiscard]] const LatencyOutcome& outcome() const { return m_outcome; }
    [[nodiscard]] const rig::ClockMapping& mapping() const { return m_mapping; }

signals:
    void stageChanged();
    // A press was answered (or given up on); the running figures changed.
    void progressed();
    // The run is over: done, or stopped early (stop() says why).
    void finished();

private:
    enum : quint64 { kPingTag = 1ULL << 63, kPressTag = 1ULL << 62, kOtherTag = 1ULL << 61 };

    void setStage(Stage stage);
    void halt(Stop why, const QString& detail = {});
    void received(const QByteArray& bytes, qint64 hostNs);
    void wrote(quint64 tag, qint64 hostNs);
    void take(const rig::Message& message, qint64 hostNs);
    void sendPing(qint64 now);
    void sendPress(qint64 now);
    void completePress(qint64 now);
    void refit();
    void finish();
    [[nodiscard]] qint64 now() const { return m_clock(); }
    // The host moment of the rig's `rigUs` by the mapping of the moment.
    [[nodiscard]] qint64 hostOf(qint64 rigUs) const;

    QPointer<SerialLine> m_line;
    std::function<qint64()> m_clock;
    QTimer m_timer;
    bool m_ownTimer = true;
    Options m_options;
    Stage m_stage = Stage::idle;
    Stop m_stop = Stop::none;
    QString m_stopDetail;
    LineSplitter m_splitter;
    rig::RigTimeUnwrapper m_unwrap;
    rig::Hello m_hello;

    int m_greetings = 0;
    int m_extraHellos = 0;
    qint64 m_nextGreetingNs = 0;
    bool m_heardAnything = false;

    // Pings: the one out (its id), their stamps as they come.
    quint32 m_nextPing = 1;
    std::map<quint32, rig::PingStamps> m_open;
    std::map<quint32, qint64> m_pingAsked; // when each open ping was asked for
    std::vector<rig::PingStamps> m_pings;
    qint64 m_nextPingNs = 0;
    int m_lostPings = 0;
    int m_mappingPings = 0;
    qint64 m_mappingSinceNs = 0;
    qint64 m_lastPingAnsweredNs = 0;
    rig::ClockMapping m_mapping;

    std::vector<ScheduledPress> m_schedule;
    QList<PressRecord> m_records;
    int m_done = 0;
    bool m_pressOut = false;   // the current press's command was sent
    bool m_refused = false;    // and the rig refused it
    qint64 m_readyNs = 0;      // the next press may be sent from then
    qint64 m_pressAskedNs = 0; // the current press's command asked for
    std::vector<double> m_soFar;
    int m_finishingPings = 0;
    qint64 m_finishingSinceNs = 0;

    int m_garbled = 0;
    int m_rigErrors = 0;
    LatencyOutcome m_outcome;
};
