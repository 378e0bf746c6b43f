#pragma once

#include "history/history_store.h"
#include "history/run_record.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class PadUnderTest;
class PollrateProvider;
class ResolutionProvider;
class StickCheckProvider;
class StickCheckStick;
class StickCheckTrigger;
class ButtonCheckProvider;
class LatencyProvider;
struct LatencyOutcome;

// The records of finished runs, made from the holders as the result cards show them.
[[nodiscard]] RunRecord pollrateRecord(const PollrateProvider& run, const QString& padName, const QString& padIdentity);
[[nodiscard]] RunRecord paceRecord(const ResolutionProvider& run, const QString& padName, const QString& padIdentity);
// `stick` 0 is the left stick, 1 the right one. The drift figures are left out while the centre
// was not measured, the circularity while a sector is missing.
[[nodiscard]] RunRecord stickRecord(const StickCheckStick& stick, int which, const QString& padName,
                                    const QString& padIdentity);
// A trigger's resolution (`which` 0 the left trigger, 1 the right one): a stick-check run of
// method "leftTrigger" or "rightTrigger".
[[nodiscard]] RunRecord triggerRecord(const StickCheckTrigger& trigger, int which, const QString& padName,
                                      const QString& padIdentity);

// The record of the button check the holder holds, named by the pad it was made on. The trigger
// figures are left out for a pad without that trigger.
[[nodiscard]] RunRecord buttonsRecord(const ButtonCheckProvider& check);

// The record of the latency holder's last pad run, with the self-test it counted on.
[[nodiscard]] RunRecord latencyRecord(const LatencyProvider& holder);
// A stored latency run's verdicts and figures again, as its page showed them.
[[nodiscard]] LatencyOutcome latencyOutcomeOf(const RunRecord& run);

// The app's run history: the store, opened at its first use, and the watch on the test holders
// that writes each run as it finishes (a completed report-rate or pace run, a stick's centre,
// range, dead-zone or snapback measurement done, a trigger's pull measured, a button check ended).
// A write happens on the calling (UI) thread, one transaction a run; a failure leaves the run on
// screen as it is and is told through writeFailed.
//
// A history file that another program keeps locked (another copy of padbench, a backup tool) is
// never taken for damaged: the runs finished meanwhile are kept in memory, in their order, told
// once through busy(), and written as soon as the file is free (tried again every
// retryIntervalMs, waiting only retryBusyTimeoutMs each time so that the screens do not stall).
// What is still kept when the app ends gets one last try.
class RunHistory : public QObject {
    Q_OBJECT
public:
    // `path` "" means HistoryStore::defaultPath().
    explicit RunHistory(const QString& path = {}, QObject* parent = nullptr);
    ~RunHistory() override;

    // Another file; only before the first use.
    void setPath(const QString& path) {
        if (!m_tried)
            m_path = path;
    }

    static constexpr int retryIntervalMs = 3000;
    static constexpr int retryBusyTimeoutMs = 200;

    // Opened at the first call; null never, but it may be closed (openError() says why).
    [[nodiscard]] HistoryStore* store();
    // The store, opened again if it is closed (a failed or busy open is tried once more).
    HistoryStore* reopenedStore();
    [[nodiscard]] QString openError() const { return m_openError; }
    // The finished runs waiting for a busy file.
    [[nodiscard]] int keptCount() const { return int(m_kept.size()); }

    // Stores `run`; true when it was written. A run that finds the file busy is kept and written
    // later (false now, recorded() then).
    bool record(const RunRecord& run);

    // Writes each run of the holder once it completes, named by the pad under test at that moment.
    void watchPollrate(PollrateProvider* holder, PadUnderTest* pad);
    void watchPace(ResolutionProvider* holder, PadUnderTest* pad);
    void watchStickCheck(StickCheckProvider* holder);
    // Writes each button check as it ends with something checked (ButtonCheckProvider::checkEnded:
    // Reset, another pad, the page left).
    void watchButtonCheck(ButtonCheckProvider* holder);
    // Writes each pad run of the latency holder that ran to its end.
    void watchLatency(LatencyProvider* holder);

signals:
    // A damaged history file was renamed to `damagedPath`; a fresh one was started.
    void movedAside(const QString& damagedPath);
    // A run could not be written (or the history could not be opened).
    void writeFailed(const QString& error);
    // A run was written under `id`.
    void recorded(qint64 id);
    // The history file is locked by another program: finished runs are kept until it is free.
    // Told once until the kept runs are written.
    void busy(const QString& error);

private:
    void open();
    void keep(const RunRecord& run, const QString& error);
    void writeKept();

    QString m_path;
    std::unique_ptr<HistoryStore> m_store;
    bool m_tried = false;
    bool m_openBusy = false;
    QString m_openError;
    QList<RunRecord> m_kept;
    bool m_busyTold = false;
    QTimer m_retry;
};
