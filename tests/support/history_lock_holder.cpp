// history-lock-holder <file> exclusive|writer
//
// Another program holding the run history's lock, as a second copy of padbench or a backup tool
// may: it commits a copy of the file's latest run (so that its -wal holds a commit not yet in the
// main file), then takes the lock and prints "held". With `exclusive` no other connection may read
// or write (locking mode EXCLUSIVE, as SQLite's backup and vacuum tools take it), with `writer`
// others may read but not write (a long write transaction). It lets go, rolling back what it has
// not committed, when its standard input closes.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

bool run(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    std::fprintf(stderr, "history-lock-holder: %s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 || (qstrcmp(argv[2], "exclusive") != 0 && qstrcmp(argv[2], "writer") != 0)) {
        std::fprintf(stderr, "usage: history-lock-holder <file> exclusive|writer\n");
        return 2;
    }
    const bool exclusive = qstrcmp(argv[2], "exclusive") == 0;
    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QFile::decodeName(argv[1]));
        if (!db.open()) {
            std::fprintf(stderr, "history-lock-holder: %s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        const QString copyLatest = QStringLiteral(
            "INSERT INTO runs (finished_at, kind, pad_name, pad_identity, method, sample_count, figures, samples, "
            "note) SELECT finished_at, kind, pad_name, pad_identity || ':held', method, sample_count, figures, "
            "samples, note FROM runs ORDER BY id DESC LIMIT 1");
        if (!run(db, QStringLiteral("PRAGMA journal_mode=WAL")) || !run(db, copyLatest) ||
            (exclusive && !run(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))) ||
            !run(db, exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE")) ||
            !run(db, QStringLiteral("UPDATE runs SET note = 'held' WHERE id = (SELECT MAX(id) FROM runs)"))) {
            status = 1;
        } else {
            std::cout << "held" << std::endl;
            for (std::string line; std::getline(std::cin, line);) {
            }
            run(db, QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return status;
}
