// The history file: each kind of run stored and read back whole, newest first, notes and deletes
// that survive a reopen, files of earlier schemas brought forward, damaged files moved aside (never
// deleted), a file another program keeps locked left exactly as it is, write failures that leave the
// stored runs alone, two app copies writing at once, and a copy killed in the middle of its writes.

#include "history/history_store.h"
#include "lock_holder.h"
#include "write_limits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

namespace {

const QDateTime t0 = QDateTime(QDate(2026, 3, 7), QTime(9, 15, 42, 120), Qt::UTC);

RunRecord makeRun(const QString& kind, const QDateTime& finishedAt, int samples, int seed = 1) {
    RunRecord run;
    run.finishedAt = finishedAt;
    run.kind = kind;
    run.padName = QStringLiteral("PS5 DualSense Wireless Controller");
    run.padIdentity = QStringLiteral("054c:0ce6:%1").arg(seed);
    run.sampleCount = samples;
    if (kind == runkind::pollrate) {
        run.figures = {{"rateHz", 1000.0 / (1.0 + seed / 1000.0)},
                       {"meanMs", 1.0 + seed / 1000.0},
                       {"minMs", 0.5},
                       {"maxMs", 2.25},
                       {"outliers", seed % 7}};
        QJsonArray pad;
        for (int i = 0; i < samples; ++i) {
            run.samples.append(1.0 + (i * 37 + seed) % 1000 / 1e6);
            pad.append(i % 97 == 3 ? QJsonValue() : QJsonValue(1.0));
        }
        run.method = QStringLiteral("sensor");
        run.details = {
            {"clock", "pad"},
            {"padIntervals", pad},
            {"floor", QJsonObject{{"medianUs", 0.2}, {"p99Us", 1.5}, {"maxUs", 40.0}, {"counterHz", 1000000000}}}};
    } else if (kind == runkind::pace) {
        run.method = QStringLiteral("rsY");
        run.figures = {
            {"avgPace", 128}, {"minPace", 64}, {"maxPace", 256}, {"singleLevel", 512}, {"singleLevelAvg", 256}};
        for (int i = 0; i < samples; ++i)
            run.samples.append(QJsonArray{i == 0 ? -32768 : 128, -32768 + 128 * i, 0, 5, -7, 0.125 * i});
    } else {
        run.method = QStringLiteral("left");
        run.figures = {{"driftMax", 3.5}, {"driftMean", 1.25}, {"circularityError", -1}, {"sectorsReached", 35}};
        for (int i = 0; i < samples; ++i)
            run.samples.append(i == 7 ? -1.0 : 0.98 + i / 10000.0);
    }
    return run;
}

void compareRuns(const RunRecord& got, const RunRecord& want) {
    QCOMPARE(got.finishedAt, want.finishedAt);
    QCOMPARE(got.kind, want.kind);
    QCOMPARE(got.padName, want.padName);
    QCOMPARE(got.padIdentity, want.padIdentity);
    QCOMPARE(got.method, want.method);
    QCOMPARE(got.sampleCount, want.sampleCount);
    QCOMPARE(got.figures, want.figures);
    QCOMPARE(got.samples, want.samples);
    QCOMPARE(got.details, want.details);
    QCOMPARE(got.note, want.note);
}

// The version is read over a connection of its own, so the answer comes from the file and not from
// HistoryStore. It stays -1 when the file can't be opened or the query fails.
int userVersion(const QString& path) {
    int version = -1;
    {
        // The block ends the life of db and query before removeDatabase runs; with either still
        // alive Qt warns that the connection is in use. Removing the name lets the next call add
        // "peek" again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
                version = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return version;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

constexpr int killedRunSamples = 3000;

// A child's part in twoCopiesWriteAtOnce: waits for the go file, opens the history (creating it when
// it is missing, as the other copy may be doing at the same moment), then stores `count` runs.
int writeRunsAsChild(const QString& path, const QString& go, int count, int seed) {
    while (!QFileInfo::exists(go))
        QThread::msleep(1);
    HistoryStore store;
    const auto opened = store.open(path);
    if (!opened.opened || !opened.movedAside.isEmpty()) {
        qWarning("copy %d: %s", seed, qPrintable(opened.error + opened.movedAside));
        return 2;
    }
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        if (!store.add(makeRun(runkind::pollrate, t0.addSecs(i), 400, seed * 1000 + i)).written)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// A child's part in killedWhileWriting: stores runs of seeds from `firstSeed` on until it is
// killed, and prints each seed once its run is committed.
int writeUntilKilled(const QString& path, int firstSeed) {
    HistoryStore store;
    if (!store.open(path).opened)
        return 2;
    QFile out;
    // The descriptor, not stdout: a line must reach the pipe before the next run begins.
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 3;
    for (int seed = firstSeed;; ++seed) {
        if (!store.add(makeRun(runkind::pollrate, t0.addSecs(seed), killedRunSamples, seed)).written)
            return 1;
        // The seed is printed after add has reported success, so a printed seed means a stored
        // run. The reverse doesn't hold: a kill between the two steps leaves a stored run that was
        // never printed.
        out.write(QByteArray::number(seed) + '\n');
    }
}

} // namespace

class TstHistoryStore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // fresh("kind") gives kind/history.sqlite below m_dir, after removing the folder with whatever
    // an earlier data row left in it. The folder isn't made again: HistoryStore::open is expected
    // to make it, and a test that needs it sooner calls mkpath.
    [[nodiscard]] QString fresh(const QString& name) const {
        const QString folder = m_dir.filePath(name);
        QDir(folder).removeRecursively();
        return QDir(folder).filePath(QStringLiteral("history.sqlite"));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void writeAndReadEachKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::newRow("report rate, 3000 intervals") << runkind::pollrate << 3000;
        QTest::newRow("pace, 1001 rows") << runkind::pace << 1001;
        QTest::newRow("stick, 36 sectors") << runkind::stick << 36;
    }
    // A run comes back as it went in, after the file is closed and opened again.
    void writeAndReadEachKind() {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        const QString path = fresh(QStringLiteral("kind"));
        RunRecord run = makeRun(kind, t0, samples);
        run.note = QStringLiteral("USB · 有线");
        qint64 id = 0;
        {
            HistoryStore store;
            const auto opened = store.open(path);
            QVERIFY2(opened.opened, qPrintable(opened.error));
            QVERIFY(opened.movedAside.isEmpty());
            const auto written = store.add(run);
            QVERIFY2(written.written, qPrintable(written.error));
            id = written.id;
            QVERIFY(id > 0);
        }
        HistoryStore store;
        QVERIFY(store.open(path).opened);
        const auto got = store.run(id);
        QVERIFY(got.has_value());
        QCOMPARE(got->id, id);
        compareRuns(*got, run);
        // The list leaves the samples and details out, and nothing else.
        const QList<RunRecord> listed = store.runs();
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].samples.isEmpty());
        QVERIFY(listed[0].details.isEmpty());
        QCOMPARE(listed[0].figures, run.figures);
        QCOMPARE(userVersion(path), HistoryStore::schemaVersion);
    }

    // Newest first whatever the order of writing, the kind filter, notes and deletes, all kept
    // across a reopen.
    void listNotesAndDeletes() {
        const QString path = fresh(QStringLiteral("list"));
        QList<qint64> ids;
        {
            HistoryStore store;
            QVERIFY(store.open(path).opened);
            QSignalSpy changed(&store, &HistoryStore::runsChanged);
            // The runs end 5, 9, 1 and 3 minutes after t0, so ids and times disagree and a list
            // sorted by id would be caught below.
            for (const auto& [kind, minutes] : QList<std::pair<QString, int>>{
                     {runkind::pollrate, 5}, {runkind::pace, 9}, {runkind::pollrate, 1}, {runkind::stick, 3}})
                ids << store.add(makeRun(kind, t0.addSecs(60 * minutes), 10)).id;
            QVERIFY(store.setNote(ids[0], QStringLiteral("Bluetooth")).written);
            QVERIFY(store.remove(ids[3]).written);
            // Four adds, one note and one delete make six signals, one for each change. The spy is
            // attached after open, so a signal from opening would not be counted.
            QCOMPARE(changed.count(), 6);
        }
        HistoryStore store;
        QVERIFY(store.open(path).opened);
        QList<qint64> order;
        for (const RunRecord& run : store.runs())
            order << run.id;
        QCOMPARE(order, (QList<qint64>{ids[1], ids[0], ids[2]}));
        const QList<RunRecord> rates = store.runs(runkind::pollrate);
        QCOMPARE(rates.size(), 2);
        QCOMPARE(rates[0].id, ids[0]);
        QCOMPARE(rates[0].note, QStringLiteral("Bluetooth"));
        QCOMPARE(rates[1].note, QString());
        QVERIFY(store.runs(runkind::stick).isEmpty());
        QVERIFY(!store.run(ids[3]).has_value());
    }

    void migrationFromStoredFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QJsonObject>("added");   // figures the migration adds
        QTest::addColumn<QJsonObject>("details"); // the run's details after it
        QTest::addColumn<QString>("note");
        const QJsonObject none;
        QTest::newRow("schema 1, a run by the stick without method")
            << "history_v1.sql" << qint64(7)
            << QJsonObject{{"medianRateHz", 250.0}, {"standardRateHz", 250}, {"received", 3},
                           {"longIntervals", 0},    {"bunchedIntervals", 0}, {"ratesByPadClock", false}}
            << none << "";
        // Median 1 ms: the 5 ms gap is long, the 0.02 ms burst bunched.
        QTest::newRow("schema 2, by the stick, a gap and a burst")
            << "history_v2.sql" << qint64(1)
            << QJsonObject{{"medianRateHz", 1000.0}, {"standardRateHz", 1000}, {"received", 12},
                           {"longIntervals", 1},     {"bunchedIntervals", 1},  {"ratesByPadClock", false}}
            << none << "USB";
        // Its pad clock's intervals were never stored: only this computer's clock is left.
        QTest::newRow("schema 2, at rest on both clocks")
            << "history_v2.sql" << qint64(2)
            << QJsonObject{{"medianRateHz", 500.0}, {"standardRateHz", 500}, {"received", 6},
                           {"longIntervals", 0},    {"bunchedIntervals", 0}, {"ratesByPadClock", false}}
            << QJsonObject{{"clock", "notKept"}} << "";
        QTest::newRow("schema 2, pace") << "history_v2.sql" << qint64(3) << none << none << "";
        QTest::newRow("schema 2, stick check") << "history_v2.sql" << qint64(4) << none << none << "";
        QTest::newRow("schema 2, button check") << "history_v2.sql" << qint64(5) << none << none << "";
    }
    // A file an earlier version wrote is brought forward with every run: a report-rate run gains
    // the figures the list headlines it by, worked out from its intervals, and nothing else
    // changes; the file takes notes and new runs after it.
    void migrationFromStoredFiles() {
        QFETCH(QString, file);
        QFETCH(qint64, id);
        QFETCH(QJsonObject, added);
        QFETCH(QJsonObject, details);
        QFETCH(QString, note);
        const QString path = fresh(QStringLiteral("stored"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile sql(QStringLiteral(STORED_DIR "/") + file);
        QVERIFY(sql.open(QIODevice::ReadOnly | QIODevice::Text));
        QJsonObject before;
        QJsonArray samples;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString& statement : QString::fromUtf8(sql.readAll()).split(QStringLiteral(";\n"))) {
                QString text;
                for (const QString& line : statement.split(u'\n'))
                    if (!line.startsWith(QStringLiteral("--")))
                        text += line + u'\n';
                if (!text.trimmed().isEmpty())
                    QVERIFY2(q.exec(text), qPrintable(text + q.lastError().text()));
            }
            QVERIFY(q.exec(QStringLiteral("SELECT figures, samples FROM runs WHERE id = %1").arg(id)) && q.next());
            before = QJsonDocument::fromJson(q.value(0).toByteArray()).object();
            samples = QJsonDocument::fromJson(q.value(1).toByteArray()).array();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        const int old = userVersion(path);
        QVERIFY(old < HistoryStore::schemaVersion);

        HistoryStore store;
        const auto opened = store.open(path);
        QVERIFY2(opened.opened, qPrintable(opened.error));
        QVERIFY(opened.movedAside.isEmpty());
        QCOMPARE(userVersion(path), HistoryStore::schemaVersion);
        const auto run = store.run(id);
        QVERIFY(run.has_value());
        QJsonObject expected = before;
        for (auto it = added.begin(); it != added.end(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(run->figures, expected);
        QCOMPARE(run->samples, samples);
        QCOMPARE(run->details, details);
        QCOMPARE(run->note, note);
        // The list reads the added figures too.
        bool listed = false;
        for (const RunRecord& r : store.runs())
            listed = listed || (r.id == id && r.figures == expected && r.details.isEmpty());
        QVERIFY(listed);

        QVERIFY(store.setNote(id, QStringLiteral("after update")).written);
        QCOMPARE(store.run(id)->note, QStringLiteral("after update"));
        RunRecord later = makeRun(runkind::pollrate, t0, 4);
        later.details = QJsonObject{{"clock", "pad"}, {"padIntervals", QJsonArray{1.0, QJsonValue(), 1.0, 1.0}}};
        const auto written = store.add(later);
        QVERIFY(written.id > id);
        compareRuns(*store.run(written.id), later);
        // Opened again, nothing is migrated twice.
        store.close();
        HistoryStore again;
        QVERIFY(again.open(path).opened);
        QCOMPARE(again.run(id)->figures, expected);
    }

    void damagedFileMovedAside_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("truncated to half") << "truncated";
        QTest::newRow("empty header page of a real file") << "header";
        QTest::newRow("not a database, with a -wal and -shm beside it") << "journals";
    }
    // The damaged file is renamed with a date, byte for byte as it was, the notice names it, and a
    // fresh history takes runs at once.
    void damagedFileMovedAside() {
        QFETCH(QString, damage);
        const QString path = fresh(QStringLiteral("damaged"));
        {
            HistoryStore store;
            QVERIFY(store.open(path).opened);
            for (int i = 0; i < 20; ++i)
                QVERIFY(store.add(makeRun(runkind::pollrate, t0.addSecs(i), 1000, i)).written);
        }
        QByteArray bytes = readAll(path);
        QVERIFY(bytes.size() > 64 * 1024);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        if (damage == QLatin1String("random")) {
            QRandomGenerator random(29);
            for (char& byte : bytes)
                byte = static_cast<char>(random.bounded(256));
        } else if (damage == QLatin1String("truncated")) {
            bytes.truncate(bytes.size() / 2);
        } else if (damage == QLatin1String("header")) {
            std::fill(bytes.begin() + 100, bytes.begin() + 4096, '\0');
        } else {
            bytes = QByteArray(8192, 'x');
        }
        QVERIFY(writeAll(path, bytes));
        // The journal files go with the damaged file, the -wal byte for byte; none is deleted.
        const QByteArray wal(4096, 'w');
        const QByteArray shm(32768, 's');
        if (damage == QLatin1String("journals")) {
            QVERIFY(writeAll(path + QStringLiteral("-wal"), wal));
            QVERIFY(writeAll(path + QStringLiteral("-shm"), shm));
        }

        HistoryStore store;
        QSignalSpy moved(&store, &HistoryStore::movedAside);
        const auto opened = store.open(path);
        QVERIFY2(opened.opened, qPrintable(opened.error));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved[0][0].toString(), opened.movedAside);
        const QFileInfo aside(opened.movedAside);
        QCOMPARE(aside.absolutePath(), QFileInfo(path).absolutePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^history-\\d{8}-\\d{6}\\.damaged\\.sqlite$"))
                     .match(aside.fileName())
                     .hasMatch(),
                 qPrintable(aside.fileName()));
        QCOMPARE(readAll(opened.movedAside), bytes);
        if (damage == QLatin1String("journals")) {
            QCOMPARE(readAll(opened.movedAside + QStringLiteral("-wal")), wal);
            // The -shm is only SQLite's index of the -wal, which it rebuilds as it reads.
            QVERIFY(QFileInfo::exists(opened.movedAside + QStringLiteral("-shm")));
        }
        QVERIFY(store.runs().isEmpty());
        QVERIFY(store.add(makeRun(runkind::stick, t0, 36)).written);
        QCOMPARE(store.runs().size(), 1);

        // A second damaged file the same second gets a name of its own.
        store.close();
        QVERIFY(writeAll(path, QByteArray(8192, 'x')));
        const auto again = store.open(path);
        QVERIFY(again.opened);
        QVERIFY(!again.movedAside.isEmpty());
        QVERIFY(again.movedAside != opened.movedAside);
        QCOMPARE(readAll(opened.movedAside), bytes);
    }

    void writeFailureKeepsStoredRuns_data() {
        QTest::addColumn<QString>("limit");
        QTest::newRow("read-only folder, no file yet") << "folder";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("full disk") << "disk";
    }
    // The write fails with an error and a signal; what was stored before is still there and whole.
    void writeFailureKeepsStoredRuns() {
        QFETCH(QString, limit);
        const QString path = fresh(QStringLiteral("limited"));
        const QString folder = QFileInfo(path).absolutePath();
        const RunRecord earlier = makeRun(runkind::pace, t0, 50);
        if (limit != QLatin1String("folder")) {
            HistoryStore store;
            QVERIFY(store.open(path).opened);
            QVERIFY(store.add(earlier).written);
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        // Permission bits don't bind a process with root's rights, so for one the modes set below
        // would prove nothing. The object lives until the test returns.
        WithoutDacOverride asUser;
        HistoryStore store;
        QSignalSpy failed(&store, &HistoryStore::writeFailed);
        HistoryStore::OpenOutcome opened;
        HistoryStore::WriteOutcome written;
        if (limit == QLatin1String("disk")) {
            QVERIFY(store.open(path).opened);
            // The new run may go to the main file or to the log, so the limit is taken from the
            // larger of the two; a log that doesn't exist counts as 0. With a main file of 24576
            // bytes and no log it would be 28672. The limit object ends with this block, before
            // the file is opened again.
            const qint64 used = std::max(QFileInfo(path).size(), QFileInfo(path + QStringLiteral("-wal")).size());
            FileSizeLimit full(used + 4096);
            QVERIFY(full.isValid());
            written = store.add(makeRun(runkind::pollrate, t0.addSecs(1), 20000));
        } else {
            const QString locked = limit == QLatin1String("folder") ? folder : path;
            QVERIFY(::chmod(QFile::encodeName(locked).constData(), limit == QLatin1String("folder") ? 0555 : 0444) ==
                    0);
            opened = store.open(path);
            // In the folder case the store has no open file at this point, and add still has to
            // return an outcome with an error.
            written = store.add(makeRun(runkind::pollrate, t0.addSecs(1), 20));
            // SQLite gives the journal files it made the file's mode: they are put back too.
            for (const QString& name : {locked, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
                ::chmod(QFile::encodeName(name).constData(), limit == QLatin1String("folder") ? 0755 : 0644);
        }
        QVERIFY(!written.written);
        QVERIFY(!written.error.isEmpty());
        // The spy was attached before open, so a count of 1 also means that a failed open doesn't
        // send this signal on top of the failed add.
        QCOMPARE(failed.count(), 1);
        QVERIFY(opened.movedAside.isEmpty());
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.damaged.sqlite")}, QDir::Files).size(), 0);
        if (limit == QLatin1String("folder")) {
            QVERIFY(!opened.opened);
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        store.close();
        HistoryStore after;
        QVERIFY(after.open(path).opened);
        // The empty kind lets runs of every kind through, and true asks for the samples that the
        // list leaves out by default. A size of 1 shows that the failed write left no partial run
        // behind.
        const QList<RunRecord> runs = after.runs({}, true);
        QCOMPARE(runs.size(), 1);
        compareRuns(runs[0], earlier);
        // The store is usable again once the limit is gone.
        const auto later = after.add(makeRun(runkind::pollrate, t0.addSecs(2), 20000));
        QVERIFY2(later.written, qPrintable(later.error));
    }

    void twoCopiesWriteAtOnce_data() {
        QTest::addColumn<bool>("newFile");
        QTest::addColumn<int>("perCopy");
        QTest::newRow("into a file made before") << false << 40;
        // Both make the file, set up its journal and bring its schema forward at the same moment.
        QTest::newRow("both starting a new file at once") << true << 5;
    }
    // Two copies of the app store runs into one file at the same moment: every run of both is
    // there, whole, the file passes its check, and neither copy moved it aside.
    void twoCopiesWriteAtOnce() {
        QFETCH(bool, newFile);
        QFETCH(int, perCopy);
        const QString path = fresh(QStringLiteral("two"));
        if (!newFile) {
            HistoryStore first;
            QVERIFY(first.open(path).opened);
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        }
        const QString go = m_dir.filePath(QStringLiteral("go"));
        QFile::remove(go);
        QList<QProcess*> copies;
        for (int seed : {1, 2}) {
            auto* copy = new QProcess(this);
            copy->setProcessChannelMode(QProcess::ForwardedChannels);
            copy->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--write-runs"), path, go, QString::number(perCopy), QString::number(seed)});
            QVERIFY(copy->waitForStarted());
            copies << copy;
        }
        QVERIFY(writeAll(go, "go"));
        for (QProcess* copy : copies) {
            QVERIFY(copy->waitForFinished(120000));
            QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
            QCOMPARE(copy->exitCode(), 0);
            delete copy;
        }
        HistoryStore store;
        const auto opened = store.open(path);
        QVERIFY(opened.opened);
        QVERIFY(opened.movedAside.isEmpty());
        const QList<RunRecord> runs = store.runs({}, true);
        QCOMPARE(runs.size(), 2 * perCopy);
        QSet<QString> pads;
        for (const RunRecord& run : runs) {
            const int seed = run.padIdentity.section(QLatin1Char(':'), 2).toInt();
            compareRuns(run, makeRun(runkind::pollrate, t0.addSecs(seed % 1000), 400, seed));
            pads << run.padIdentity;
        }
        QCOMPARE(pads.size(), 2 * perCopy);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.damaged.*")}).size(), 0);
    }

    // Another program holds the file so that no one else may read it (a second copy of the app in
    // the middle of something long, a backup tool): opening it waits, then says it is busy and
    // leaves it exactly as it is, its -wal with the other's commit included. Once the other lets
    // go, it opens with every run.
    void lockedFileIsLeftAlone() {
        const QString path = fresh(QStringLiteral("locked"));
        const QDir folder = QFileInfo(path).absoluteDir();
        {
            HistoryStore store;
            QVERIFY(store.open(path).opened);
            for (int i = 0; i < 3; ++i)
                QVERIFY(store.add(makeRun(runkind::pollrate, t0.addSecs(i), 100, i)).written);
        }
        LockHolder other;
        QVERIFY(other.start(path, QStringLiteral("exclusive")));
        // The other's commit is in its -wal alone.
        const QStringList files = folder.entryList(QDir::Files);
        QCOMPARE(files, (QStringList{QStringLiteral("history.sqlite"), QStringLiteral("history.sqlite-shm"),
                                     QStringLiteral("history.sqlite-wal")}));
        const QByteArray main = readAll(path);
        const QByteArray wal = readAll(path + QStringLiteral("-wal"));
        QVERIFY(!wal.isEmpty());

        HistoryStore store;
        store.setBusyTimeout(200);
        QSignalSpy moved(&store, &HistoryStore::movedAside);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto opened = store.open(path);
            QVERIFY(!opened.opened);
            QVERIFY(opened.busy);
            QVERIFY2(opened.error.contains(QStringLiteral("locked")), qPrintable(opened.error));
            QVERIFY(opened.movedAside.isEmpty());
            QVERIFY(!store.isOpen());
        }
        QCOMPARE(moved.count(), 0);
        QCOMPARE(folder.entryList(QDir::Files), files);
        QCOMPARE(readAll(path), main);
        QCOMPARE(readAll(path + QStringLiteral("-wal")), wal);

        QVERIFY(other.release());
        const auto opened = store.open(path);
        QVERIFY2(opened.opened, qPrintable(opened.error));
        QVERIFY(!opened.busy);
        const QList<RunRecord> runs = store.runs();
        QCOMPARE(runs.size(), 4);
        QVERIFY(runs[0].padIdentity.endsWith(QStringLiteral(":held")));
        QCOMPARE(runs[0].note, QString()); // its uncommitted change rolled back
        QCOMPARE(folder.entryList({QStringLiteral("*.damaged.*")}).size(), 0);
    }

    // An open history whose file another program is writing to at length: a write waits, then
    // fails as busy with nothing of it stored, while the runs can still be listed; once the other
    // lets go, writes go in again.
    void busyWrite() {
        const QString path = fresh(QStringLiteral("busy"));
        HistoryStore store;
        QVERIFY(store.open(path).opened);
        QVERIFY(store.add(makeRun(runkind::stick, t0, 36, 1)).written);
        store.setBusyTimeout(200);

        LockHolder other;
        QVERIFY(other.start(path, QStringLiteral("writer")));
        QSignalSpy failed(&store, &HistoryStore::writeFailed);
        const auto written = store.add(makeRun(runkind::stick, t0.addSecs(1), 36, 2));
        QVERIFY(!written.written);
        QVERIFY(written.busy);
        QVERIFY(!written.error.isEmpty());
        QCOMPARE(failed.count(), 1);
        QString error;
        QCOMPARE(store.runs({}, false, {}, &error).size(), 2); // the other's commit too
        QCOMPARE(error, QString());

        QVERIFY(other.release());
        QVERIFY(store.add(makeRun(runkind::stick, t0.addSecs(2), 36, 3)).written);
        QCOMPARE(store.runs({}, false, {}, &error).size(), 3);
        QCOMPARE(error, QString());
    }

    void failedListingSaysWhy_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the file is not open") << "closed";
        QTest::newRow("its table was dropped by another program") << "dropped";
    }
    // A listing that cannot be made gives its reason, not an empty list passed off as the history.
    void failedListingSaysWhy() {
        QFETCH(QString, fault);
        const QString path = fresh(QStringLiteral("listing"));
        HistoryStore store;
        QVERIFY(store.open(path).opened);
        QVERIFY(store.add(makeRun(runkind::pollrate, t0, 10, 1)).written);
        if (fault == QLatin1String("closed")) {
            store.close();
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery drop(db);
            QVERIFY(drop.exec(QStringLiteral("DROP TABLE runs")));
            drop.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QString error;
        QVERIFY(store.runs({}, false, {}, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QString padsError;
        QVERIFY(store.pads(&padsError).isEmpty());
        QVERIFY(!padsError.isEmpty());
    }

    // A copy of the app killed (SIGKILL) at a random moment of its writes, several times over:
    // the file opens without being moved aside, passes its check, holds every run the child saw
    // committed and at most the one it was writing besides, each of them whole.
    void killedWhileWriting() {
        const QString path = fresh(QStringLiteral("killed"));
        {
            HistoryStore first;
            QVERIFY(first.open(path).opened);
        }
        QRandomGenerator random(2929);
        QSet<int> committed;
        constexpr int rounds = 8;
        // A round's seeds start at round * 1000, so those of two rounds stay apart as long as a
        // child stores no more than 1000 runs before it is killed.
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.setReadChannel(QProcess::StandardOutput);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--write-until-killed"), path, QString::number(round * 1000)});
            QVERIFY(child.waitForStarted());
            // Let it commit a few runs, then kill it somewhere inside the next one.
            const int wanted = 1 + round % 3;
            int seen = 0;
            while (seen < wanted) {
                QVERIFY2(child.waitForReadyRead(60000), "the child stopped writing");
                while (child.canReadLine()) {
                    committed << child.readLine().trimmed().toInt();
                    ++seen;
                }
            }
            QThread::usleep(random.bounded(4000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(60000));
            // A process ended by a signal reports CrashExit. NormalExit here would mean that the
            // child had given up by itself after a failed open or add.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            // What it printed before it died is committed too.
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                if (!line.trimmed().isEmpty())
                    committed << line.trimmed().toInt();
            }
        }

        QString check;
        {
            // SQLite checks the file over a plain connection before HistoryStore opens it again,
            // so the verdict is on what the kills left and not on a new file put in its place.
            // quick_check gives a single row, "ok", when it finds nothing wrong.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA quick_check")) && query.next());
            check = query.value(0).toString();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        QCOMPARE(check, QStringLiteral("ok"));

        HistoryStore store;
        const auto opened = store.open(path);
        QVERIFY2(opened.opened, qPrintable(opened.error));
        QVERIFY(opened.movedAside.isEmpty());
        const QList<RunRecord> runs = store.runs({}, true);
        QSet<int> stored;
        for (const RunRecord& run : runs) {
            const int seed = run.padIdentity.section(QLatin1Char(':'), 2).toInt();
            compareRuns(run, makeRun(runkind::pollrate, t0.addSecs(seed), killedRunSamples, seed));
            stored << seed;
        }
        QVERIFY(stored.contains(committed));
        // Per round at most the run in hand when it was killed.
        QVERIFY2(stored.size() <= committed.size() + rounds, qPrintable(QString::number(stored.size())));
        // A set drops duplicates, so equal sizes show that no seed was stored twice.
        QCOMPARE(stored.size(), runs.size());
    }
};

// The child modes are picked out before Qt Test sees the arguments. argc counts the program name
// too: 4 is name, flag, path and first seed; 6 is name, flag, path, go file, count and seed. A
// flag with another number of arguments falls through to the tests.
int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--write-until-killed") {
        QCoreApplication app(argc, argv);
        return writeUntilKilled(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (argc == 6 && QByteArray(argv[1]) == "--write-runs") {
        QCoreApplication app(argc, argv);
        return writeRunsAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt());
    }
    QCoreApplication app(argc, argv);
    TstHistoryStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_history_store.moc"
