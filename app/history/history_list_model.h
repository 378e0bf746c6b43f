#pragma once

#include "history/run_comparison.h"
#include "history/run_record.h"
#include "common/rig/serial_line.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class RunHistory;
class S;

// The list of the history view: the stored runs, newest first, of one kind or all, each with its
// time, pad and test as texts, what it measured in words and units (headline: "Median 998.004 Hz ·
// class 1000 Hz") and how (detail: "Stick movement · 1000 samples"; run_kinds.h), its note and
// whether it is ticked for comparison.
// Ticks follow the run (its id) across reloads and filters; two ticked runs of the same kind can be
// compared (comparison()). Notes and deletes go to the store at once; a failure leaves the list as
// the store holds it and is told through changeFailed.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    // "" for every kind, else "pollrate", "pace", "stick" or "buttons".
    Q_PROPERTY(QString kindFilter READ kindFilter WRITE setKindFilter NOTIFY kindFilterChanged)
    // "" for every pad, else the identity of one pad (one of `pads`).
    Q_PROPERTY(QString padFilter READ padFilter WRITE setPadFilter NOTIFY padFilterChanged)
    // The pads of the stored runs, the one measured last first: {identity, name} each.
    Q_PROPERTY(QVariantList pads READ pads NOTIFY padsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Why the stored runs could not be read (the file busy or unreadable), "" when they were: the
    // list is then not the history, and the view says so.
    Q_PROPERTY(QString readError READ readError NOTIFY readErrorChanged)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedChanged)
    // Exactly two runs are ticked, and they are of the same kind.
    Q_PROPERTY(bool canCompare READ canCompare NOTIFY checkedChanged)
    Q_PROPERTY(RunComparisonModel* comparison READ comparison CONSTANT)
    // The report-rate run opened with openRun(): its distribution, drawn as the page draws it, and
    // "2026-03-07 17:15 · Pad A" naming it.
    Q_PROPERTY(PollrateDistribution* openedDistribution READ openedDistribution CONSTANT)
    Q_PROPERTY(QString openedTitle READ openedTitle NOTIFY openedChanged)
    // The pace run opened with openRun(): its table and figures in a holder that runs nothing, for
    // the large chart.
    Q_PROPERTY(ResolutionProvider* openedPace READ openedPace CONSTANT)
    // The stick-check run opened with openRun(): its stick (openedStickIndex, 0 left, 1 right) holds
    // the stored figures and sector radii, the other stick nothing; no pad feeds it.
    Q_PROPERTY(StickCheckProvider* openedStick READ openedStick CONSTANT)
    Q_PROPERTY(int openedStickIndex READ openedStickIndex NOTIFY openedChanged)
    // A trigger's run opened: 0 the left trigger, 1 the right one, held by openedStick's trigger;
    // -1 for a stick's run.
    Q_PROPERTY(int openedTrigger READ openedTrigger NOTIFY openedChanged)
    // The button check opened with openRun(): its buttons and triggers as stored (see RunRecord)
    // and its figures.
    Q_PROPERTY(QVariantList openedItems READ openedItems NOTIFY openedChanged)
    Q_PROPERTY(QVariantMap openedFigures READ openedFigures NOTIFY openedChanged)
    // The latency run opened with openRun(): its figures and charts in a holder that runs nothing.
    Q_PROPERTY(LatencyProvider* openedLatency READ openedLatency CONSTANT)
    // The distributions of the two compared runs when they are report-rate runs (the older first);
    // not ready otherwise.
    Q_PROPERTY(PollrateDistribution* firstDistribution READ firstDistribution CONSTANT)
    Q_PROPERTY(PollrateDistribution* secondDistribution READ secondDistribution CONSTANT)
    // A view shows the list: a run written meanwhile is read in at once. While no view shows it,
    // nothing is read (a large history costs its read only when the view opens).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    enum Role {
        RunIdRole = Qt::UserRole + 1,
        TimeRole,
        PadRole,
        KindRole,
        KindTextRole,
        HeadlineRole,
        DetailRole,
        NoteRole,
        CheckedRole,
    };

    explicit HistoryListModel(RunHistory* history, QObject* parent = nullptr);
    ~HistoryListModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QString kindFilter() const { return m_kind; }
    void setKindFilter(const QString& kind);
    [[nodiscard]] QString padFilter() const { return m_pad; }
    void setPadFilter(const QString& identity);
    [[nodiscard]] QVariantList pads() const { return m_pads; }
    [[nodiscard]] QString readError() const { return m_readError; }
    [[nodiscard]] PollrateDistribution* openedDistribution() { return &m_opened; }
    [[nodiscard]] QString openedTitle() const { return m_openedTitle; }
    [[nodiscard]] ResolutionProvider* openedPace() { return &m_openedPace; }
    [[nodiscard]] StickCheckProvider* openedStick() { return &m_openedStick; }
    [[nodiscard]] int openedStickIndex() const { return m_openedStickIndex; }
    [[nodiscard]] int openedTrigger() const { return m_openedTrigger; }
    [[nodiscard]] QVariantList openedItems() const { return m_openedItems; }
    [[nodiscard]] QVariantMap openedFigures() const { return m_openedFigures; }
    [[nodiscard]] LatencyProvider* openedLatency() { return m_openedLatency.get(); }
    [[nodiscard]] PollrateDistribution* firstDistribution() { return &m_first; }
    [[nodiscard]] PollrateDistribution* secondDistribution() { return &m_second; }
    [[nodiscard]] int checkedCount() const { return int(m_checked.size()); }
    [[nodiscard]] bool canCompare() const;
    [[nodiscard]] RunComparisonModel* comparison() { return &m_comparison; }
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

    // Reads the list from the store again (opening it at the first call).
    Q_INVOKABLE void reload();
    // Saves the note of row `row` (trimmed); true when it is stored (or did not change).
    Q_INVOKABLE bool setNote(int row, const QString& note);
    // Deletes the run of row `row` from the store; true when it is gone.
    Q_INVOKABLE bool remove(int row);
    Q_INVOKABLE void setChecked(int row, bool checked);
    // Fills comparison() with the two ticked runs; false when they cannot be compared.
    Q_INVOKABLE bool compare();
    // Reads the whole run of row `row` again and draws its view's data: a report-rate run fills
    // openedDistribution(), a pace run openedPace(), a stick-check run openedStick(), a button
    // check openedItems(); every run openedFigures(). Returns the run's kind, "" when it cannot be
    // opened.
    Q_INVOKABLE QString openRun(int row);
    // What the page of the pace run opened said of its samples once complete, "998 of 1000 · 2
    // refused", in the current language; "" when none was lost.
    Q_INVOKABLE QString openedPaceSamplesText() const;
    // The row of the only ticked run, -1 unless exactly one is ticked (or it is filtered out).
    Q_INVOKABLE int tickedRow() const;
    // Saves row `row`'s run as its page's Save Data would (history_export.h) to the desktop folder,
    // never over an existing file; saveFinished tells the outcome.
    Q_INVOKABLE bool exportRun(int row);
    // Saves every stored run (whatever the filters) as "csv" or "json" to the desktop folder.
    Q_INVOKABLE bool exportHistory(const QString& format);
    // Row `row`'s value of `role` (a role name), for views and tests.
    Q_INVOKABLE QVariant get(int row, const QString& role) const;

signals:
    void kindFilterChanged();
    void padFilterChanged();
    void padsChanged();
    void openedChanged();
    // An export was saved (or not): the notice's text and, on success, its folder as a file URL.
    void saveFinished(bool saved, const QString& notice, const QUrl& folder);
    void shownChanged();
    void countChanged();
    void readErrorChanged();
    void checkedChanged();
    // A note or a delete could not be stored: `error` is the store's reason.
    void changeFailed(const QString& error);

private:
    void retranslate();
    bool save(const QString& fileName, const QByteArray& data);

    QPointer<RunHistory> m_history;
    QList<RunRecord> m_runs;
    QString m_kind;
    QString m_pad;
    QVariantList m_pads;
    QString m_readError;
    PollrateDistribution m_opened;
    QString m_openedTitle;
    ResolutionProvider m_openedPace;
    StickCheckProvider m_openedStick;
    int m_openedStickIndex = 0;
    int m_openedTrigger = -1;
    QVariantList m_openedItems;
    QVariantMap m_openedFigures;
    std::unique_ptr<SerialLine> m_noLine;
    std::unique_ptr<LatencyProvider> m_openedLatency;
    PollrateDistribution m_first;
    PollrateDistribution m_second;
    // The ticked runs (ids) and their kinds.
    QHash<qint64, QString> m_checked;
    RunComparisonModel m_comparison;
    S* m_catalogue;
    bool m_shown = false;
};
