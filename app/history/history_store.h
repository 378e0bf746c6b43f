#pragma once

#include "history/run_record.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The run history: an SQLite file (Qt SQL's SQLite driver) holding every finished run, one row a
// run. Used from the thread that opened it.
//
// - The schema carries its version in PRAGMA user_version; open() brings an older file forward,
//   one migration a version, each in its own transaction (a step may rework the stored runs too:
//   run_upgrade.h).
// - The journal is a WAL; every write is one transaction, so a run is stored whole or not at all.
// - A second connection (another copy of the app) may write at the same time: a write waits for
//   the other's lock (busy timeout) instead of failing at once. A file still locked after that
//   (busy) is left exactly as it is, and the outcome says so, for the caller to try again later.
// - Only a file that SQLite finds damaged (PRAGMA quick_check reports a fault, or SQLite answers
//   "corrupt" or "not a database") is moved aside, never deleted: it is renamed
//   history-<yyyyMMdd-HHmmss>.damaged.sqlite in the same folder together with its -wal and -shm
//   files, a fresh file takes its place, and movedAside() names the old one. A journal file that
//   cannot go with it leaves the damaged file where it was. A file that is locked, unreadable or
//   cannot be opened for another reason stays where it is.
// - A write that fails (read-only folder or file, full disk) returns its error and emits
//   writeFailed(); the store goes on and nothing already stored is touched.
//
// The history holds measurements only: never a login, a token or a phone number.
class HistoryStore : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 3;
    // How long a read or a write waits for another connection's lock, unless setBusyTimeout()
    // says otherwise.
    static constexpr int busyTimeoutMs = 5000;

    explicit HistoryStore(QObject* parent = nullptr);
    ~HistoryStore() override;

    // <AppDataLocation>/history.sqlite
    [[nodiscard]] static QString defaultPath();

    struct OpenOutcome {
        bool opened = false;
        bool busy = false;  // another connection kept the file locked: nothing was checked or moved
        QString movedAside; // the damaged file's new path; "" when nothing was moved
        QString error;      // why the store could not be opened; "" when it was
    };
    // Opens (creating it and its folder when missing) the file at `path`, closing one opened before.
    OpenOutcome open(const QString& path);
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QString path() const { return m_path; }
    void close();
    // How long statements wait for another connection's lock from now on (also in this connection).
    void setBusyTimeout(int ms);

    struct WriteOutcome {
        bool written = false;
        bool busy = false; // another connection kept the file locked past the busy timeout
        qint64 id = 0;     // the new run's id (add)
        QString error;
    };
    // Stores `run` (its id is ignored) in one transaction.
    WriteOutcome add(const RunRecord& run);
    WriteOutcome setNote(qint64 id, const QString& note);
    WriteOutcome remove(qint64 id);

    // Every stored run of `kind` ("" for all) and of the pad `padIdentity` ("" for all), newest
    // first. `withSamples` false leaves the raw samples out (the list needs only the figures). A
    // failed read gives an empty list and its reason in `error` ("" when the read succeeded).
    [[nodiscard]] QList<RunRecord> runs(const QString& kind = {}, bool withSamples = false,
                                        const QString& padIdentity = {}, QString* error = nullptr) const;
    // The pads of the stored runs that name their identity: each identity once, with the name of
    // its latest run, the pad measured last first.
    struct Pad {
        QString identity;
        QString name;
    };
    [[nodiscard]] QList<Pad> pads(QString* error = nullptr) const;
    [[nodiscard]] std::optional<RunRecord> run(qint64 id) const;

signals:
    // A damaged file was renamed to `damagedPath` and a fresh one started.
    void movedAside(const QString& damagedPath);
    void writeFailed(const QString& error);
    // A run was added, changed or removed through this store.
    void runsChanged();

private:
    enum class Check { Intact, Damaged, Busy, Failed };
    bool openConnection(QString* error);
    [[nodiscard]] Check check(QString* error);
    bool migrate(QString* error, bool* busy);
    QString moveAside();
    WriteOutcome write(const std::function<bool(QString*)>& statements);
    WriteOutcome failed(const QString& error, bool busy = false);

    QString m_connection;
    QString m_path;
    int m_busyTimeoutMs = busyTimeoutMs;
};
