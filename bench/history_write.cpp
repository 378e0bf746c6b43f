// The run history on the UI thread: how long one report-rate run of 3000 intervals takes to be
// written (one transaction, WAL, the disk's own sync), and how long the history view's list read
// takes once the file holds many runs.
//
//   bench_history_write [folder] [runs=200] [stored=10000]
//
// Writes `runs` runs of 3000 intervals and prints the median, p99 and largest write time; then
// fills the file up to `stored` runs of 1000 intervals (in batches, not timed) and prints the time
// of one list read (figures, no samples) and of one run read back whole; then the time to open one
// stored 3000-interval run again as the history view does (read back, its distribution's figures and
// histogram worked out), median and largest of 20 openings; and the same for a pace run of 1001
// entries (its table and chart holder filled again) and a stick-check run (its stick's figures
// and sectors); last, how long this version takes to bring the same file forward from schema 2
// (every report-rate run's median figures worked out from its intervals) when it first opens it.

#include "history/history_list_model.h"
#include "history/history_store.h"
#include "history/run_history.h"
#include "percentile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

RunRecord reportRateRun(int samples, int seed) {
    RunRecord run;
    run.finishedAt = QDateTime::currentDateTimeUtc();
    run.kind = runkind::pollrate;
    run.padName = QStringLiteral("PS5 DualSense Wireless Controller");
    run.padIdentity = QStringLiteral("054c:0ce6:bench");
    run.sampleCount = samples;
    run.figures = {{"rateHz", 1000.0}, {"meanMs", 1.0}, {"minMs", 0.5}, {"maxMs", 2.25}, {"outliers", 3}};
    for (int i = 0; i < samples; ++i)
        run.samples.append(1.0 + ((i * 7919 + seed) % 2000 - 1000) / 1e6);
    return run;
}

RunRecord paceRun(int entries) {
    RunRecord run;
    run.finishedAt = QDateTime::currentDateTimeUtc();
    run.kind = runkind::pace;
    run.method = QStringLiteral("lsX");
    run.padName = QStringLiteral("PS5 DualSense Wireless Controller");
    run.padIdentity = QStringLiteral("054c:0ce6:bench");
    run.sampleCount = entries;
    run.figures = {{"avgPace", 64}, {"minPace", 60}, {"maxPace", 70}, {"singleLevel", 546}, {"singleLevelAvg", 512}};
    for (int i = 0; i < entries; ++i)
        run.samples.append(QJsonArray{64, -32768 + 64 * i, 0, 0, 0, 0.25});
    return run;
}

RunRecord stickRun() {
    RunRecord run;
    run.finishedAt = QDateTime::currentDateTimeUtc();
    run.kind = runkind::stick;
    run.method = QStringLiteral("left");
    run.padName = QStringLiteral("PS5 DualSense Wireless Controller");
    run.padIdentity = QStringLiteral("054c:0ce6:bench");
    run.sampleCount = 36;
    run.figures = {{"driftMax", 1.5},      {"driftMean", 0.5}, {"circularityError", 2.0},
                   {"sectorsReached", 36}, {"turns", 3.1},     {"minX", -98.0},
                   {"maxX", 98.0},         {"minY", -97.0},    {"maxY", 99.0}};
    for (int i = 0; i < 36; ++i)
        run.samples.append(0.95 + (i % 3) * 0.02);
    return run;
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
    const int stored = argc > 3 ? QByteArray(argv[3]).toInt() : 10000;
    const QString path = QDir(folder).filePath(QStringLiteral("history-bench.sqlite"));
    QFile::remove(path);

    HistoryStore store;
    const auto opened = store.open(path);
    if (!opened.opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error));
        return 1;
    }
    std::vector<double> writes;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        const RunRecord run = reportRateRun(3000, i);
        timer.start();
        if (!store.add(run).written)
            return 1;
        writes.push_back(ms(timer.nsecsElapsed()));
    }
    std::printf("write of a 3000-interval run (%d runs): median %.2f ms, p99 %.2f ms, max %.2f ms\n", runs,
                percentile(writes, 0.5), percentile(writes, 0.99), percentile(writes, 1.0));

    // Fill up in batches through a second connection (the list read is what is measured).
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        const RunRecord run = reportRateRun(1000, 1);
        const QString figures = QString::fromUtf8(QJsonDocument(run.figures).toJson(QJsonDocument::Compact));
        const QString samples = QString::fromUtf8(QJsonDocument(run.samples).toJson(QJsonDocument::Compact));
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT INTO runs (finished_at, kind, pad_name, pad_identity, method, "
                           "sample_count, figures, samples, note) VALUES (?, 'pollrate', ?, ?, '', 1000, ?, ?, '')"));
        for (int i = runs; i < stored; ++i) {
            insert.addBindValue(run.finishedAt.addSecs(-i).toString(Qt::ISODateWithMs));
            insert.addBindValue(run.padName);
            insert.addBindValue(run.padIdentity);
            insert.addBindValue(figures);
            insert.addBindValue(samples);
            insert.exec();
        }
        insert.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    timer.start();
    const QList<RunRecord> listed = store.runs();
    const double listMs = ms(timer.nsecsElapsed());
    timer.start();
    const auto one = store.run(listed.isEmpty() ? 0 : listed.last().id);
    const double oneMs = ms(timer.nsecsElapsed());
    std::printf("list read of %lld runs: %.2f ms; one run read back whole (%lld samples): %.2f ms\n",
                static_cast<long long>(listed.size()), listMs, static_cast<long long>(one ? one->samples.size() : 0),
                oneMs);
    std::printf("file: %.1f MB\n", double(QFileInfo(path).size()) / 1e6);

    // The newest two: a pace run and a stick-check run.
    if (!store.add(stickRun()).written || !store.add(paceRun(1001)).written)
        return 1;
    {
        RunHistory history(path);
        HistoryListModel list(&history);
        list.reload();
        for (const QString& kind : {runkind::pace, runkind::stick}) {
            std::vector<double> openings;
            for (int i = 0; i < 20; ++i) {
                timer.start();
                if (list.openRun(kind == runkind::pace ? 0 : 1) != kind)
                    return 1;
                openings.push_back(ms(timer.nsecsElapsed()));
            }
            std::printf("stored %s run opened again (%s): median %.2f ms, max %.2f ms\n", qPrintable(kind),
                        kind == runkind::pace ? "1001 entries, table and chart holder" : "figures and 36 sectors",
                        percentile(openings, 0.5), percentile(openings, 1.0));
        }
        std::vector<double> openings;
        for (int i = 0; i < 20; ++i) {
            timer.start();
            if (list.openRun(2 + i % std::max(1, runs)) != runkind::pollrate)
                return 1;
            openings.push_back(ms(timer.nsecsElapsed()));
        }
        std::printf("stored run opened again (%d intervals, figures and histogram): median %.2f ms, max %.2f ms\n",
                    list.openedDistribution()->count(), percentile(openings, 0.5), percentile(openings, 1.0));
    }
    store.close();

    // The same file as an earlier version left it (schema 2: no details, no median figures), opened
    // by this one: every report-rate run gets its median figures worked out from its intervals.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery older(db);
        older.exec(QStringLiteral("ALTER TABLE runs DROP COLUMN details"));
        older.exec(QStringLiteral("PRAGMA user_version = 2"));
        older.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    timer.start();
    const bool upgraded = store.open(path).opened;
    const double upgradeMs = ms(timer.nsecsElapsed());
    if (!upgraded)
        return 1;
    std::printf("a schema-2 file of %lld runs brought forward (median figures of each report-rate run): %.0f ms\n",
                static_cast<long long>(store.runs().size()), upgradeMs);
    store.close();
    QFile::remove(path);
    return 0;
}
