#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;
class QTimer;
class SamplerLink;

// The sampler's own measuring floor, from its
// "floor|<median µs>|<p99 µs>|<max µs>|<counter Hz>|<priority granted>|<priority asked>" line: how
// long one pass of its poll loop took over the run, its counter's frequency, and the scheduling
// class it ran at beside the one it asked for (one word each: "realtime", "high", … on Windows,
// "nice-20", "nice0", … on Linux). A sampler of an older build writes the first five fields only.
struct SamplerFloor {
    bool known = false;
    double loopMedianUs = 0.0;
    double loopP99Us = 0.0;
    double loopMaxUs = 0.0;
    qint64 counterHz = 0;
    QString priority;      // "" when the line did not say
    QString priorityAsked; // "" when the line did not say

    // The floor of a "floor|…" line; unknown for anything else, a field that is no number, or a
    // priority that is no word of lower-case letters, digits, "_" and "-".
    [[nodiscard]] static SamplerFloor parse(QStringView line);
    // The sampler ran at less than it asked for (a Windows realtime class quietly made "high",
    // nice -20 refused on Linux).
    [[nodiscard]] bool priorityRefused() const { return !priority.isEmpty() && priority != priorityAsked; }
};

// The one-shot timer that tells a still pad: armed at Begin, fired after `ms` without a sample.
// Tests hand in one they fire themselves.
class RunTimer {
public:
    virtual ~RunTimer() = default;
    virtual void arm(int ms, std::function<void()> fire) = 0;
    virtual void disarm() = 0;
};

// What the two test holders that run the sampler share: the sample count of the next run, the
// samples in so far, the flag of the Begin/Reset button, the pad to measure, the link to the
// sampler child whose lines feed the holder, and the sampler's status lines ("pad|", "floor|",
// "nopad|", "gone|", "nosensor|", "exit|0"), which it takes before a data line reaches the holder.
//
// A run is complete when the sampler has said it wrote its count ("exit|0", or a clean exit
// after its last index), never because one line carries the last index: a line the holder
// refuses is a lost sample, and the run tells how many it lost.
class SamplerRun : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount WRITE setSampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(int samplesIn READ samplesIn NOTIFY receivedCountChanged)
    Q_PROPERTY(int refusedCount READ refusedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(QString samplesText READ samplesText NOTIFY samplesTextChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
    Q_PROPERTY(bool btnReset READ btnReset WRITE setBtnReset NOTIFY btnResetChanged)
    // Begin was pressed and the run goes on: the button stops it.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(Stop stopped READ stopped NOTIFY stoppedChanged)
    Q_PROPERTY(QString stopNotice READ stopNotice NOTIFY stoppedChanged)
    Q_PROPERTY(QString padIdentity READ padIdentity WRITE setPadIdentity NOTIFY padIdentityChanged)
    Q_PROPERTY(QString measuredPad READ measuredPad NOTIFY measuredPadChanged)
    Q_PROPERTY(bool waitingForMovement READ waitingForMovement NOTIFY waitingForMovementChanged)
    Q_PROPERTY(bool hasFloor READ hasFloor NOTIFY floorChanged)
public:
    // Why the latest run ended before its count; none while it runs, once it is complete, and
    // after a reset.
    enum class Stop {
        none,
        noController,      // the sampler found no controller at all
        notGameController, // it found devices, but none that is a game controller
        samplerMissing,    // the sampler could not be started
        samplerFailed,     // it could not start SDL
        samplerCrashed,    // it crashed or was ended from outside
        samplerEnded,      // it ended by itself before its count
        padMissing,        // the selected controller is not connected
        padGone,           // the controller under test was disconnected during the run
        noSensor,          // a sensor run, and the controller under test has no motion sensor
        leftPage,          // the user left the page during the run
        byUser,            // the user pressed Stop
    };
    Q_ENUM(Stop)

    // Exit codes of the sampler: SDL could not start; no device; devices, but no game controller;
    // the named pad is not connected; the measured pad was unplugged.
    static constexpr int kSamplerExitNoSdl = 1;
    static constexpr int kSamplerExitNoDevice = 2;
    static constexpr int kSamplerExitNoGameController = 3;
    static constexpr int kSamplerExitNoPad = 4;
    static constexpr int kSamplerExitPadGone = 5;
    static constexpr int kSamplerExitNoSensor = 6;
    // How long Begin waits for a first sample before it tells the user to move the stick.
    static constexpr int kStillPadMs = 2000;

    ~SamplerRun() override;

    [[nodiscard]] int sampleCount() const { return m_sampleCount; }
    // The count of the next reset and run; the page calls reset() right after.
    void setSampleCount(int count);
    // The index of the latest sample taken in, plus one (where the list scrolls to).
    [[nodiscard]] int receivedCount() const { return m_receivedCount; }
    // How many sample indexes hold a sample.
    [[nodiscard]] int samplesIn() const { return m_samplesIn; }
    // Lines the holder refused in this run. Once the run is complete, every sample that is not
    // in was refused (the splitter drops lines that are not UTF-8 or too long before they get
    // here), so the count is then sampleCount - samplesIn.
    [[nodiscard]] int refusedCount() const;
    // "998 of 1000 · 2 refused" while samples are missing from a run that has any; "" otherwise.
    [[nodiscard]] QString samplesText() const;
    [[nodiscard]] bool complete() const { return m_complete; }
    // Begin was pressed and the run has neither completed nor stopped.
    [[nodiscard]] bool running() const;
    [[nodiscard]] bool btnReset() const { return m_btnReset; }
    void setBtnReset(bool on);

    [[nodiscard]] Stop stopped() const { return m_stop; }
    // What the notice bar tells the user about the stop, in the current language; "" for none.
    [[nodiscard]] QString stopNotice() const;

    // The pad to measure: its identity as the controller list computes it, or "" for the first
    // pad that moves. The page sets it before Begin; it goes to the sampler as "--pad <identity>".
    [[nodiscard]] QString padIdentity() const { return m_padIdentity; }
    void setPadIdentity(const QString& identity);
    // The pad the sampler measured ("pad|<identity>"), "" until it says.
    [[nodiscard]] QString measuredPad() const { return m_measuredPad; }

    // Begin was pressed, and no sample has come for kStillPadMs: the page tells what to do.
    [[nodiscard]] bool waitingForMovement() const { return m_waiting; }
    // The timer behind waitingForMovement; by default a QTimer.
    void setRunTimer(std::unique_ptr<RunTimer> timer);

    [[nodiscard]] bool hasFloor() const { return m_floor.known; }
    [[nodiscard]] const SamplerFloor& floor() const { return m_floor; }

    // The sampler child of the latest Begin, or null.
    [[nodiscard]] QProcess* process() const;
    // Where the sampler is (by default beside the app) and the environment it runs in (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);

    // Takes in one line of sampler output: the status lines here, a data line in takeDataLine.
    Q_INVOKABLE void listData(const QString& line);

    Q_INVOKABLE void killProcess();
    // The app's input worker saw the pad under test go: a running sampler is stopped at once, the
    // rows so far stay, and the run reads "disconnected".
    Q_INVOKABLE void padGone();
    // The page goes away: a running sampler is stopped and the run says so when the page comes
    // back; a finished run stays as it is.
    Q_INVOKABLE void leavePage();
    // Stop pressed: a running sampler is stopped, the rows so far stay, and the next Begin starts
    // over. Nothing to tell: the button says it.
    Q_INVOKABLE void stop();
    // The holder goes away: the child is killed.
    Q_INVOKABLE void dispose();

signals:
    void sampleCountChanged();
    void receivedCountChanged();
    void samplesTextChanged();
    void completeChanged();
    void btnResetChanged();
    void runningChanged();
    // A run stopped before its count (the page leaves the running state and keeps its rows), or
    // a stop was cleared by a reset or a new run.
    void stoppedChanged();
    void padIdentityChanged();
    void measuredPadChanged();
    void waitingForMovementChanged();
    void floorChanged();

protected:
    SamplerRun(int sampleCount, QObject* parent);

    // A line that is not a status line of the sampler.
    virtual void takeDataLine(const QString& line) = 0;
    // The run completed: the holder works out its figures.
    virtual void runCompleted() {}

    // `arguments` plus "--pad <identity>" when a pad is chosen.
    void startSampler(QStringList arguments);
    // Whether the record holds anything of an earlier run: Begin after a run that stopped early
    // empties it first.
    [[nodiscard]] bool hasRunData() const {
        return m_receivedCount > 0 || m_stop != Stop::none || m_complete || m_refused > 0;
    }
    // Stops the child and drops the link, so that no line reaches a holder that is being
    // destroyed: the first thing a holder's destructor does.
    void releaseSampler();

    // The lines the link passes on together are taken in as one change: between these two calls
    // notify() waits, and the observers hear once, at the end, what the whole batch changed. A
    // holder holds back its own per-line signals (row changes, figures) the same way.
    [[nodiscard]] bool takingBatch() const { return m_batchDepth > 0; }
    virtual void holdChanges() {}
    // At the end of a batch, before the counters are told.
    virtual void releaseChanges() {}

    // A change of the counters: take a Progress before it, change them, then notify() tells the
    // observers what really changed (during a batch: at its end).
    struct Progress {
        int receivedCount;
        int samplesIn;
        int refused;
        bool complete;
        QString samplesText;
    };
    [[nodiscard]] Progress progress() const {
        return {m_receivedCount, m_samplesIn, m_refused, m_complete, samplesText()};
    }
    // A sample at `index`; `fresh` when that index held none before.
    void sampleTaken(int index, bool fresh);
    // A data line the holder could not take: a lost sample.
    void refuseLine();
    // Back to an empty run of sampleCount (the holders' reset).
    void clearRun();
    void notify(const Progress& before);

private:
    void samplerEnded(int how, int exitCode);
    // m_started, and runningChanged when running() changes with it.
    void setStarted(bool started);
    void tellRunning();
    void beginBatch();
    void endBatch();
    void setStop(Stop stop, int exitCode);
    void setWaiting(bool on);
    void markComplete();
    // Kills the child and ends the run early with `stop`.
    void stopRun(Stop stop);

    SamplerLink* m_link;
    std::unique_ptr<RunTimer> m_timer;
    int m_sampleCount;
    int m_receivedCount = 0;
    int m_samplesIn = 0;
    int m_refused = 0;
    bool m_complete = false;
    bool m_btnReset = false;
    bool m_waiting = false;
    bool m_started = false;
    bool m_wasRunning = false;
    Stop m_stop = Stop::none;
    int m_stopExitCode = 0;
    QString m_padIdentity;
    QString m_measuredPad;
    QString m_goneNamed;
    SamplerFloor m_floor;
    // Counts the sampler's runs and kills, so that news of an earlier child is never taken for
    // the current one's.
    quint64 m_run = 0;
    int m_batchDepth = 0;
    Progress m_batchBefore{};
};
