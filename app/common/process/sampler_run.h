#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class QProcess;
class SamplerLink;

// What the two test holders that run the sampler share: the sample count of the next run, the
// count of samples in so far, the flag of the Begin/Reset button, and the link to the sampler
// child whose lines feed the holder's listData.
class SamplerRun : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount WRITE setSampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
    Q_PROPERTY(bool btnReset READ btnReset WRITE setBtnReset NOTIFY btnResetChanged)
    Q_PROPERTY(Stop stopped READ stopped NOTIFY stoppedChanged)
    Q_PROPERTY(QString stopNotice READ stopNotice NOTIFY stoppedChanged)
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
    };
    Q_ENUM(Stop)

    // Exit codes of the sampler: SDL could not start; no device; devices, but no game controller.
    static constexpr int kSamplerExitNoSdl = 1;
    static constexpr int kSamplerExitNoDevice = 2;
    static constexpr int kSamplerExitNoGameController = 3;

    ~SamplerRun() override;

    [[nodiscard]] int sampleCount() const { return m_sampleCount; }
    // The count of the next reset and run; the page calls reset() right after.
    void setSampleCount(int count);
    [[nodiscard]] int receivedCount() const { return m_receivedCount; }
    [[nodiscard]] bool complete() const { return m_receivedCount == m_sampleCount; }
    [[nodiscard]] bool btnReset() const { return m_btnReset; }
    void setBtnReset(bool on);

    [[nodiscard]] Stop stopped() const { return m_stop; }
    // What the notice bar tells the user about the stop, in the current language; "" for none.
    [[nodiscard]] QString stopNotice() const;

    // The sampler child of the latest Begin, or null.
    [[nodiscard]] QProcess* process() const;
    // Where the sampler is (by default beside the app) and the environment it runs in (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);

    // Takes in one line of sampler output.
    virtual void listData(const QString& line) = 0;

    Q_INVOKABLE void killProcess();
    // The page goes away: the child is killed.
    Q_INVOKABLE void dispose();

signals:
    void sampleCountChanged();
    void receivedCountChanged();
    void completeChanged();
    void btnResetChanged();
    // A run stopped before its count (the page leaves the running state and keeps its rows), or
    // a stop was cleared by a reset or a new run.
    void stoppedChanged();

protected:
    SamplerRun(int sampleCount, QObject* parent);

    void startSampler(const QStringList& arguments);
    // Whether the record holds anything of an earlier run: Begin after a run that stopped early
    // empties it first.
    [[nodiscard]] bool hasRunData() const { return m_receivedCount > 0 || m_stop != Stop::none; }
    // Stops the child and drops the link, so that no line reaches a holder that is being
    // destroyed: the first thing a holder's destructor does.
    void releaseSampler();

    // A change of the counters: take a Progress before it, set the count, then notify() tells the
    // observers what really changed.
    struct Progress {
        int receivedCount;
        bool complete;
    };
    [[nodiscard]] Progress progress() const { return {m_receivedCount, complete()}; }
    void setReceivedCount(int count) { m_receivedCount = count; }
    void notify(const Progress& before);

private:
    void samplerEnded(int how, int exitCode);
    void setStop(Stop stop, int exitCode);

    SamplerLink* m_link;
    int m_sampleCount;
    int m_receivedCount = 0;
    bool m_btnReset = false;
    Stop m_stop = Stop::none;
    int m_stopExitCode = 0;
    // Counts the sampler's runs and kills, so that news of an earlier child is never taken for
    // the current one's.
    quint64 m_run = 0;
};
