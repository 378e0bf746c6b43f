#include "history_store.h"

#include "history/run_upgrade.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>

namespace {

const QString driver = QStringLiteral("QSQLITE");

// Connection names are shared by the whole process, and adding one under a name in use replaces
// the old connection. The counter gives each store its own, padbench-history-1, then
// padbench-history-2; it is atomic so that stores can be made on several threads.
QAtomicInteger<quint64> connectionCounter;

QString errorOf(const QSqlQuery& query) {
    return query.lastError().text();
}

// SQLite's primary result codes that the store tells apart; an extended code carries its primary
// one in its low byte.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

int resultCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

// Another connection holds the lock (past the busy timeout): the file itself is fine.
bool isBusy(const QSqlError& error) {
    const int code = resultCode(error);
    return code == sqliteBusy || code == sqliteLocked;
}

// Runs one statement; on failure puts its error in `error`, and in `busy` whether the file was
// locked by another connection.
bool execute(QSqlDatabase& db, const QString& statement, QString* error, bool* busy = nullptr) {
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = statement.section(QLatin1Char(' '), 0, 1) + QStringLiteral(": ") + errorOf(query);
    if (busy)
        *busy = isBusy(query.lastError());
    return false;
}

// The forward migrations: entry i brings a file of version i to version i + 1, its statements
// first, then its step over the stored runs, all in one transaction.
struct Migration {
    QStringList statements;
    bool (*runs)(QSqlDatabase& db, QString* error) = nullptr;
};

// 2 → 3: the report-rate runs stored so far get the figures the list headlines them by. One run at
// a time, so that a long history is not held in memory whole.
bool upgradeStoredPollrateRuns(QSqlDatabase& db, QString* error) {
    QList<qint64> ids;
    {
        QSqlQuery select(db);
        select.setForwardOnly(true);
        if (!select.exec(QStringLiteral("SELECT id FROM runs WHERE kind = 'pollrate'"))) {
            *error = errorOf(select);
            return false;
        }
        while (select.next())
            ids << select.value(0).toLongLong();
    }
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT method, sample_count, figures, samples FROM runs WHERE id = ?"));
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE runs SET figures = ?, details = ? WHERE id = ?"));
    for (qint64 id : std::as_const(ids)) {
        read.addBindValue(id);
        if (!read.exec() || !read.next()) {
            *error = errorOf(read);
            return false;
        }
        RunRecord run;
        run.kind = runkind::pollrate;
        run.method = read.value(0).toString();
        run.sampleCount = read.value(1).toInt();
        run.figures = QJsonDocument::fromJson(read.value(2).toByteArray()).object();
        run.samples = QJsonDocument::fromJson(read.value(3).toByteArray()).array();
        read.finish();
        upgradeStoredRun(run);
        update.addBindValue(QString::fromUtf8(QJsonDocument(run.figures).toJson(QJsonDocument::Compact)));
        update.addBindValue(QString::fromUtf8(QJsonDocument(run.details).toJson(QJsonDocument::Compact)));
        update.addBindValue(id);
        if (!update.exec()) {
            *error = errorOf(update);
            return false;
        }
    }
    return true;
}

const QList<Migration>& migrations() {
    static const QList<Migration> steps = {
        // 0 → 1: the runs.
        {{QStringLiteral("CREATE TABLE runs ("
                         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         "finished_at TEXT NOT NULL,"
                         "kind TEXT NOT NULL,"
                         "pad_name TEXT NOT NULL,"
                         "pad_identity TEXT NOT NULL,"
                         "method TEXT NOT NULL,"
                         "sample_count INTEGER NOT NULL,"
                         "figures TEXT NOT NULL,"
                         "samples TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX runs_by_time ON runs (finished_at)")}},
        // 1 → 2: the user's note.
        {{QStringLiteral("ALTER TABLE runs ADD COLUMN note TEXT NOT NULL DEFAULT ''")}},
        // 2 → 3: what a view needs beside figures and samples (a run at rest: its clocks; the
        // sampler's floor line), and the median figures of the report-rate runs stored before.
        {{QStringLiteral("ALTER TABLE runs ADD COLUMN details TEXT NOT NULL DEFAULT '{}'")}, upgradeStoredPollrateRuns},
    };
    return steps;
}

// A null QString binds as SQL NULL: the columns hold "" instead.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// UTC with a fixed layout makes text order equal time order, which ORDER BY finished_at and
// MAX(finished_at) rely on: 17:15 at UTC+1 is stored as 16:15:00.000Z.
QString isoUtc(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

RunRecord recordOf(const QSqlQuery& query, bool withSamples) {
    RunRecord run;
    run.id = query.value(0).toLongLong();
    run.finishedAt = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs).toUTC();
    run.kind = query.value(2).toString();
    run.padName = query.value(3).toString();
    run.padIdentity = query.value(4).toString();
    run.method = query.value(5).toString();
    run.sampleCount = query.value(6).toInt();
    run.figures = QJsonDocument::fromJson(query.value(7).toByteArray()).object();
    run.note = query.value(8).toString();
    if (withSamples) {
        run.samples = QJsonDocument::fromJson(query.value(9).toByteArray()).array();
        run.details = QJsonDocument::fromJson(query.value(10).toByteArray()).object();
    }
    return run;
}

const QString selectColumns = QStringLiteral(
    "SELECT id, finished_at, kind, pad_name, pad_identity, method, sample_count, figures, note%1 FROM runs");

} // namespace

HistoryStore::HistoryStore(QObject* parent)
    : QObject(parent), m_connection(QStringLiteral("padbench-history-%1").arg(++connectionCounter)) {}

HistoryStore::~HistoryStore() {
    close();
}

QString HistoryStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
}

bool HistoryStore::isOpen() const {
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

void HistoryStore::close() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in its own block because removeDatabase() needs every copy of it gone
        // first; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

HistoryStore::OpenOutcome HistoryStore::open(const QString& path) {
    close();
    m_path = path;
    OpenOutcome outcome;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        outcome.error = QStringLiteral("cannot create the folder of ") + path;
        return outcome;
    }
    const bool existed = QFileInfo::exists(path);
    QString error;
    const auto fail = [&](bool busy) {
        close();
        outcome.busy = busy;
        outcome.error = error;
        return outcome;
    };
    // An existing file is checked first, on a read-only connection of its own: closing that one
    // never checkpoints or deletes a -wal, so that a damaged file is moved aside with its journal
    // files exactly as they were. A file that cannot even be opened (no right to it, a folder in
    // its place) is not judged.
    switch (existed ? check(&error) : Check::Intact) {
    case Check::Intact:
        break;
    case Check::Busy:
        // Another program holds it (another copy of the app, a backup tool): it stays as it is.
        return fail(true);
    case Check::Failed:
        return fail(false);
    case Check::Damaged:
        // Damaged, or not a database at all: kept under another name, and a fresh file begun.
        outcome.movedAside = moveAside();
        if (outcome.movedAside.isEmpty()) {
            error += QStringLiteral("; it could not be moved aside");
            return fail(false);
        }
        emit movedAside(outcome.movedAside);
        break;
    }
    if (!openConnection(&error))
        return fail(false);
    bool busy = false;
    if (!migrate(&error, &busy))
        return fail(busy);
    outcome.opened = true;
    return outcome;
}

void HistoryStore::setBusyTimeout(int ms) {
    m_busyTimeoutMs = ms;
    if (!isOpen())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    execute(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(ms), nullptr);
}

bool HistoryStore::openConnection(QString* error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    if (!db.isValid()) {
        *error = QStringLiteral("the SQLite driver of Qt SQL is missing");
        return false;
    }
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

HistoryStore::Check HistoryStore::check(QString* error) {
    const QString name = m_connection + QStringLiteral("-check");
    Check result = Check::Failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        const auto judged = [&](const QSqlError& failure) {
            *error = QStringLiteral("the file could not be checked: ") + failure.text();
            switch (resultCode(failure)) {
            case sqliteBusy:
            case sqliteLocked:
                return Check::Busy;
            case sqliteCorrupt:
            case sqliteNotADatabase:
                return Check::Damaged;
            default:
                return Check::Failed;
            }
        };
        if (!db.open()) {
            result = judged(db.lastError());
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
                result = judged(query.lastError());
            } else {
                // One row "ok", or one row a problem found.
                const QString first = query.value(0).toString();
                result = first == QLatin1String("ok") && !query.next() ? Check::Intact : Check::Damaged;
                if (result == Check::Damaged)
                    *error = QStringLiteral("the file failed its integrity check: ") + first;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool HistoryStore::migrate(QString* error, bool* busy) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // WAL: readers do not block the writer, and a write is whole or absent after a crash. A
    // read-only file stays in its mode; its writes fail later on their own.
    QSqlQuery wal(db);
    wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    wal.finish();

    const QList<Migration>& steps = migrations();
    for (;;) {
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
            *error = errorOf(version);
            *busy = isBusy(version.lastError());
            return false;
        }
        const int at = version.value(0).toInt();
        version.finish();
        // A newer app's file: its tables hold at least what this version reads and writes.
        if (at >= schemaVersion)
            return true;
        // Another copy of the app may migrate at the same moment: the version is read again under
        // the write lock, and only one of them takes each step.
        if (!execute(db, QStringLiteral("BEGIN IMMEDIATE"), error, busy))
            return false;
        QSqlQuery again(db);
        if (!again.exec(QStringLiteral("PRAGMA user_version")) || !again.next()) {
            *error = errorOf(again);
            *busy = isBusy(again.lastError());
            execute(db, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
        const int locked = again.value(0).toInt();
        again.finish();
        bool ok = true;
        if (locked == at) {
            for (const QString& statement : steps.at(at).statements)
                ok = ok && execute(db, statement, error);
            if (ok && steps.at(at).runs)
                ok = steps.at(at).runs(db, error);
            ok = ok && execute(db, QStringLiteral("PRAGMA user_version = %1").arg(at + 1), error);
        }
        if (!ok || !execute(db, QStringLiteral("COMMIT"), error, busy)) {
            execute(db, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
}

QString HistoryStore::moveAside() {
    const QFileInfo info(m_path);
    const QDir dir = info.absoluteDir();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QStringList journals{QStringLiteral("-wal"), QStringLiteral("-shm")};
    const auto taken = [&](const QString& name) {
        return dir.exists(name) || std::any_of(journals.begin(), journals.end(),
                                               [&](const QString& suffix) { return dir.exists(name + suffix); });
    };
    QString name = QStringLiteral("history-%1.damaged.sqlite").arg(stamp);
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("history-%1-%2.damaged.sqlite").arg(stamp).arg(n);
    const QString target = dir.filePath(name);
    if (!QFile::rename(m_path, target))
        return {};
    // The journal files belong to the damaged file, and a -wal may hold its last commits: they go
    // with it, or it comes back and nothing is moved. A fresh file must not pick them up, and
    // nothing of them is ever deleted.
    QStringList moved;
    for (const QString& suffix : journals) {
        if (!QFileInfo::exists(m_path + suffix))
            continue;
        if (QFile::rename(m_path + suffix, target + suffix)) {
            moved << suffix;
            continue;
        }
        for (const QString& back : moved)
            QFile::rename(target + back, m_path + back);
        QFile::rename(target, m_path);
        return {};
    }
    return target;
}

HistoryStore::WriteOutcome HistoryStore::failed(const QString& error, bool busy) {
    WriteOutcome outcome;
    outcome.error = error;
    outcome.busy = busy;
    emit writeFailed(error);
    return outcome;
}

HistoryStore::WriteOutcome HistoryStore::write(const std::function<bool(QString*)>& statements) {
    if (!isOpen())
        return failed(QStringLiteral("the history is not open"));
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString error;
    bool busy = false;
    if (!execute(db, QStringLiteral("BEGIN IMMEDIATE"), &error, &busy))
        return failed(error, busy);
    if (!statements(&error) || !execute(db, QStringLiteral("COMMIT"), &error, &busy)) {
        execute(db, QStringLiteral("ROLLBACK"), nullptr);
        return failed(error, busy);
    }
    WriteOutcome outcome;
    outcome.written = true;
    emit runsChanged();
    return outcome;
}

HistoryStore::WriteOutcome HistoryStore::add(const RunRecord& run) {
    qint64 id = 0;
    WriteOutcome outcome = write([&](QString* error) {
        QSqlQuery insert(QSqlDatabase::database(m_connection, false));
        insert.prepare(QStringLiteral("INSERT INTO runs (finished_at, kind, pad_name, pad_identity, method, "
                                      "sample_count, figures, samples, note, details) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insert.addBindValue(isoUtc(run.finishedAt));
        insert.addBindValue(text(run.kind));
        insert.addBindValue(text(run.padName));
        insert.addBindValue(text(run.padIdentity));
        insert.addBindValue(text(run.method));
        insert.addBindValue(run.sampleCount);
        insert.addBindValue(QString::fromUtf8(QJsonDocument(run.figures).toJson(QJsonDocument::Compact)));
        insert.addBindValue(QString::fromUtf8(QJsonDocument(run.samples).toJson(QJsonDocument::Compact)));
        insert.addBindValue(text(run.note));
        insert.addBindValue(QString::fromUtf8(QJsonDocument(run.details).toJson(QJsonDocument::Compact)));
        if (!insert.exec()) {
            *error = errorOf(insert);
            return false;
        }
        id = insert.lastInsertId().toLongLong();
        return true;
    });
    outcome.id = id;
    return outcome;
}

// An id with no row updates nothing and still counts as written, since the statement itself
// succeeds. The same holds for remove().
HistoryStore::WriteOutcome HistoryStore::setNote(qint64 id, const QString& note) {
    return write([&](QString* error) {
        QSqlQuery update(QSqlDatabase::database(m_connection, false));
        update.prepare(QStringLiteral("UPDATE runs SET note = ? WHERE id = ?"));
        update.addBindValue(text(note));
        update.addBindValue(id);
        if (!update.exec()) {
            *error = errorOf(update);
            return false;
        }
        return true;
    });
}

HistoryStore::WriteOutcome HistoryStore::remove(qint64 id) {
    return write([&](QString* error) {
        QSqlQuery drop(QSqlDatabase::database(m_connection, false));
        drop.prepare(QStringLiteral("DELETE FROM runs WHERE id = ?"));
        drop.addBindValue(id);
        if (!drop.exec()) {
            *error = errorOf(drop);
            return false;
        }
        return true;
    });
}

QList<RunRecord> HistoryStore::runs(const QString& kind, bool withSamples, const QString& padIdentity,
                                    QString* error) const {
    QList<RunRecord> found;
    if (error)
        error->clear();
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("the history is not open");
        return found;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    QString sql = selectColumns.arg(withSamples ? QStringLiteral(", samples, details") : QString());
    QStringList conditions;
    if (!kind.isEmpty())
        conditions << QStringLiteral("kind = ?");
    if (!padIdentity.isEmpty())
        conditions << QStringLiteral("pad_identity = ?");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY finished_at DESC, id DESC");
    query.prepare(sql);
    if (!kind.isEmpty())
        query.addBindValue(kind);
    if (!padIdentity.isEmpty())
        query.addBindValue(padIdentity);
    if (!query.exec()) {
        if (error)
            *error = errorOf(query);
        return found;
    }
    while (query.next())
        found << recordOf(query, withSamples);
    // A row that cannot be read ends the loop as the last one would: the list is not whole.
    if (query.lastError().isValid()) {
        found.clear();
        if (error)
            *error = errorOf(query);
    }
    return found;
}

std::optional<RunRecord> HistoryStore::run(qint64 id) const {
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(selectColumns.arg(QStringLiteral(", samples, details")) + QStringLiteral(" WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return recordOf(query, true);
}

QList<HistoryStore::Pad> HistoryStore::pads(QString* error) const {
    QList<Pad> found;
    if (error)
        error->clear();
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("the history is not open");
        return found;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // SQLite takes the bare pad_name from the row that holds the MAX().
    if (!query.exec(QStringLiteral("SELECT pad_identity, pad_name, MAX(finished_at) AS latest FROM runs "
                                   "WHERE pad_identity <> '' GROUP BY pad_identity ORDER BY latest DESC"))) {
        if (error)
            *error = errorOf(query);
        return found;
    }
    while (query.next())
        found << Pad{query.value(0).toString(), query.value(1).toString()};
    return found;
}
