// What becomes of a Save Data: the file under its own or the next numbered name, never replacing
// an earlier export, or a failure with its reason, the data on the page untouched either way.
#include "stdout_capture.h"
#include "temporary_home.h"
#include "write_limits.h"

#include "common/platform/desktop_folder.h"
#include "common/storage/export_file.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/resolution/providers/pace_export.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

#include <cerrno>
#include <sys/stat.h>

using Failure = ExportOutcome::Failure;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Everything in a folder, hidden files too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Can this process create a file in `folder`?
bool canWriteIn(const QString& folder) {
    const QString probe = folder + QStringLiteral("/.probe");
    QFile file(probe);
    const bool ok = file.open(QIODevice::WriteOnly);
    file.close();
    QFile::remove(probe);
    return ok;
}

// A pace run of 300 entries and a report-rate run of 300 intervals: their files are some kB, more
// than the file-size limit of the full-disk case.
void fillPace(ResolutionProvider& provider) {
    provider.setSampleCount(300);
    provider.reset();
    for (int i = 0; i < 300; ++i)
        provider.listData(QStringLiteral("|%1|%2|0|0|0|0.500000\r").arg(i).arg(100 + 3 * i));
}
QList<double> intervals300() {
    QList<double> intervals;
    for (int i = 0; i < 300; ++i)
        intervals << 1.0 + (i % 7) * 0.125;
    return intervals;
}
// Its sampler indexes: a run without gaps.
QList<int> indexes300() {
    QList<int> indexes;
    for (int i = 0; i < 300; ++i)
        indexes << i;
    return indexes;
}

} // namespace

class TestExportFile : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    [[nodiscard]] QString desktop() const { return m_home->desktop(); }

private slots:
    void initTestCase() {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
        QCOMPARE(desktopFolder(), desktop());
    }
    void init() {
        // A read-only desktop of the case before is made writable again, so that it can go.
        ::chmod(QFile::encodeName(desktop()).constData(), 0755);
        QFile::remove(desktop());
        QVERIFY(m_home->emptyDesktop());
    }

    // Each export through its page's holder, in each state of the desktop: the file written, or
    // the failure with its notice; the table and the figures on the page stay as they were.
    void outcome_data() {
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("written");  // the file written, by name, or empty
        QTest::addColumn<QString>("notice");   // %D the desktop, %F the file's full name
        QTest::addColumn<QStringList>("after"); // the desktop afterwards

        for (const QString& name : {QStringLiteral("pace"), QStringLiteral("pollrate")}) {
            const QString file = name == QStringLiteral("pace") ? QStringLiteral("Korvan_pace_data.txt")
                                                                 : QStringLiteral("Korvan_pollrate_data.csv");
            const QString second = numberedFileName(file, 2);
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(name + QStringLiteral(": ") + tag)); };
            *row("empty desktop") << name << "" << Failure::none << file << "Saved on the desktop: %F"
                                  << QStringList{file};
            *row("earlier export") << name << "earlier" << Failure::none << second
                                   << "Saved on the desktop: %F" << QStringList{second, file};
            *row("folder missing") << name << "no desktop" << Failure::folderMissing << ""
                                   << "Could not save the data: the folder %D does not exist." << QStringList();
            *row("desktop is a file") << name << "desktop is a file" << Failure::folderMissing << ""
                                      << "Could not save the data: the folder %D does not exist." << QStringList();
            *row("read-only folder") << name << "read-only" << Failure::noPermission << ""
                                     << "Could not save the data: no permission to write to the folder %D."
                                     << QStringList();
            *row("name is a folder") << name << "name is a folder" << Failure::isDirectory << ""
                                     << "Could not save the data: %F is a folder." << QStringList{file};
            *row("disk full") << name << "disk full" << Failure::diskFull << ""
                              << "Could not save the data: the disk of %D is full." << QStringList();
        }
    }
    void outcome() {
        QFETCH(QString, exportName);
        QFETCH(QString, setUp);
        QFETCH(Failure, failure);
        QFETCH(QString, written);
        QFETCH(QString, notice);
        QFETCH(QStringList, after);

        const bool pace = exportName == QStringLiteral("pace");
        const QString fileName =
            pace ? ResolutionProvider::exportFileName : PollrateDistribution::exportFileName;
        ResolutionProvider paceProvider;
        PollrateDistribution distribution;
        fillPace(paceProvider);
        distribution.takeRun(intervals300(), {3});
        const QByteArray paceBefore = paceExportText(paceProvider.model());
        const qint64 minPaceBefore = paceProvider.minPace();

        if (setUp == QStringLiteral("earlier"))
            QVERIFY(writeFile(desktop() + u'/' + fileName, "earlier run\n"));
        else if (setUp == QStringLiteral("no desktop"))
            QVERIFY(QDir(desktop()).removeRecursively());
        else if (setUp == QStringLiteral("desktop is a file"))
            QVERIFY(QDir(desktop()).removeRecursively() && writeFile(desktop(), "not a folder"));
        else if (setUp == QStringLiteral("name is a folder"))
            QVERIFY(QDir().mkpath(desktop() + u'/' + fileName));

        // As root (here and in CI) the mode of the folder alone stops nobody: the thread also runs
        // without CAP_DAC_OVERRIDE then, as an ordinary user would.
        std::unique_ptr<WithoutDacOverride> asUser;
        if (setUp == QStringLiteral("read-only")) {
            QCOMPARE(::chmod(QFile::encodeName(desktop()).constData(), 0555), 0);
            asUser = std::make_unique<WithoutDacOverride>();
            QVERIFY2(!canWriteIn(desktop()), "the read-only desktop is still writable");
        }
        std::unique_ptr<FileSizeLimit> fullDisk;
        if (setUp == QStringLiteral("disk full")) {
            fullDisk = std::make_unique<FileSizeLimit>(1024);
            QVERIFY(fullDisk->isValid());
        }

        QSignalSpy paceSpy(&paceProvider, &ResolutionProvider::saveFinished);
        QSignalSpy distributionSpy(&distribution, &PollrateDistribution::saveFinished);
        bool saved = false;
        QString console;
        {
            StdoutCapture capture;
            saved = pace ? paceProvider.saveDataToLocal() : distribution.saveDataToLocal();
            console = capture.text();
        }
        fullDisk.reset();
        asUser.reset();

        QCOMPARE(saved, failure == Failure::none);
        QSignalSpy& spy = pace ? paceSpy : distributionSpy;
        QCOMPARE(spy.count(), 1);
        const QString path = QDir::toNativeSeparators(desktop() + u'/' + (written.isEmpty() ? fileName : written));
        QString expected = notice;
        expected.replace(QStringLiteral("%D"), QDir::toNativeSeparators(desktop()))
            .replace(QStringLiteral("%F"), path);
        QCOMPARE(spy.at(0).at(0).toBool(), saved);
        QCOMPARE(spy.at(0).at(1).toString(), expected);
        if (saved) {
            QCOMPARE(spy.at(0).at(2).toUrl(), QUrl::fromLocalFile(desktop()));
            QVERIFY(console.isEmpty());
            QCOMPARE(readAll(path), pace ? paceBefore : pollrateExportText(indexes300(), intervals300(), {3}));
        } else {
            QVERIFY(spy.at(0).at(2).toUrl().isEmpty());
            QVERIFY2(console.startsWith(QStringLiteral("write path err: ")) && console.count(u'\n') == 1,
                     qPrintable(console));
        }
        // Nothing else is left: no temporary file, no part of the data under the name.
        QCOMPARE(QFileInfo(desktop()).isDir() ? entries(desktop()) : QStringList(), after);
        if (setUp == QStringLiteral("earlier"))
            QCOMPARE(readAll(desktop() + u'/' + fileName), QByteArray("earlier run\n"));
        // The page keeps its rows and figures.
        QCOMPARE(paceExportText(paceProvider.model()), paceBefore);
        QCOMPARE(paceProvider.minPace(), minPaceBefore);
        QVERIFY(distribution.ready());
        QCOMPARE(distribution.intervals(), intervals300());
        QCOMPARE(distribution.outliers(), QList<int>{3});
    }

    // Every save keeps the ones before: (2), then (3), whatever else is in the folder.
    void numbersEverySave() {
        QVERIFY(writeFile(desktop() + "/Korvan_pace_data (3).txt", "left by hand\n"));
        QStringList names;
        for (int i = 0; i < 4; ++i) {
            const ExportOutcome outcome =
                saveExportFile(desktop(), QStringLiteral("Korvan_pace_data.txt"), QByteArray::number(i));
            QVERIFY(outcome.saved());
            names << QFileInfo(outcome.path).fileName();
            QCOMPARE(readAll(outcome.path), QByteArray::number(i));
        }
        QCOMPARE(names, (QStringList{"Korvan_pace_data.txt", "Korvan_pace_data (2).txt", "Korvan_pace_data (4).txt",
                                     "Korvan_pace_data (5).txt"}));
        QCOMPARE(readAll(desktop() + "/Korvan_pace_data (3).txt"), QByteArray("left by hand\n"));
        QCOMPARE(entries(desktop()).size(), 5);
    }

    // Saves at the same moment never share a name and never overwrite each other.
    void concurrentSavesKeepEveryFile() {
        constexpr int kSavers = 8;
        std::vector<ExportOutcome> outcomes(kSavers);
        std::vector<std::thread> savers;
        for (int i = 0; i < kSavers; ++i) {
            savers.emplace_back([&, i] {
                outcomes[i] = saveExportFile(desktop(), QStringLiteral("Korvan_pollrate_data.csv"),
                                             QByteArray(20000, char('a' + i)));
            });
        }
        for (std::thread& saver : savers)
            saver.join();
        QSet<QString> paths;
        for (int i = 0; i < kSavers; ++i) {
            QVERIFY(outcomes[i].saved());
            paths << outcomes[i].path;
            QCOMPARE(readAll(outcomes[i].path), QByteArray(20000, char('a' + i)));
        }
        QCOMPARE(paths.size(), kSavers);
        QCOMPARE(entries(desktop()).size(), kSavers);
    }

    void numberedName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("first") << "Korvan_pace_data.txt" << 1 << "Korvan_pace_data.txt";
        QTest::newRow("second") << "Korvan_pace_data.txt" << 2 << "Korvan_pace_data (2).txt";
        QTest::newRow("csv, twelfth") << "Korvan_pollrate_data.csv" << 12 << "Korvan_pollrate_data (12).csv";
        QTest::newRow("two dots") << "run.1.txt" << 3 << "run.1 (3).txt";
        QTest::newRow("no extension") << "data" << 2 << "data (2)";
        QTest::newRow("leading dot") << ".data" << 2 << ".data (2)";
    }
    void numberedName() {
        QFETCH(QString, name);
        QFETCH(int, n);
        QTEST(numberedFileName(name, n), "numbered");
    }

    // The system's errors as the notice names them, POSIX's and Windows' alike.
    void systemErrors_data() {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<qulonglong>("error");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("ENOENT") << false << qulonglong(ENOENT) << Failure::folderMissing;
        QTest::newRow("ENOTDIR") << false << qulonglong(ENOTDIR) << Failure::folderMissing;
        QTest::newRow("EACCES") << false << qulonglong(EACCES) << Failure::noPermission;
        QTest::newRow("EROFS") << false << qulonglong(EROFS) << Failure::noPermission;
        QTest::newRow("ENOSPC") << false << qulonglong(ENOSPC) << Failure::diskFull;
        QTest::newRow("EDQUOT") << false << qulonglong(EDQUOT) << Failure::diskFull;
        QTest::newRow("EFBIG") << false << qulonglong(EFBIG) << Failure::diskFull;
        QTest::newRow("ETXTBSY") << false << qulonglong(ETXTBSY) << Failure::fileInUse;
        QTest::newRow("EISDIR") << false << qulonglong(EISDIR) << Failure::isDirectory;
        QTest::newRow("EIO") << false << qulonglong(EIO) << Failure::other;
        QTest::newRow("ERROR_PATH_NOT_FOUND") << true << qulonglong(3) << Failure::folderMissing;
        QTest::newRow("ERROR_BAD_NETPATH") << true << qulonglong(53) << Failure::folderMissing;
        QTest::newRow("ERROR_ACCESS_DENIED") << true << qulonglong(5) << Failure::noPermission;
        QTest::newRow("ERROR_WRITE_PROTECT") << true << qulonglong(19) << Failure::noPermission;
        QTest::newRow("ERROR_DISK_FULL") << true << qulonglong(112) << Failure::diskFull;
        QTest::newRow("ERROR_HANDLE_DISK_FULL") << true << qulonglong(39) << Failure::diskFull;
        QTest::newRow("ERROR_SHARING_VIOLATION") << true << qulonglong(32) << Failure::fileInUse;
        QTest::newRow("ERROR_LOCK_VIOLATION") << true << qulonglong(33) << Failure::fileInUse;
        QTest::newRow("ERROR_USER_MAPPED_FILE") << true << qulonglong(1224) << Failure::fileInUse;
        QTest::newRow("ERROR_CRC") << true << qulonglong(23) << Failure::other;
    }
    void systemErrors() {
        QFETCH(bool, windows);
        QFETCH(qulonglong, error);
        QTEST(windows ? exportFailureFromWindowsError((unsigned long)error) : exportFailureFromErrno(int(error)),
              "failure");
    }

    // The notice of each failure, also those this system cannot bring about in a test (a file that
    // another program holds is a Windows matter); a path with "%1" in it is shown as it is.
    void notices_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("notice");
        QTest::newRow("saved") << Failure::none << R"(Saved on the desktop: C:\Users\a%1\Desktop\x (2).csv)";
        QTest::newRow("no desktop") << Failure::noDesktop
                                    << "Could not save the data: the system names no desktop folder.";
        QTest::newRow("in use") << Failure::fileInUse
                                << R"(Could not save the data: C:\Users\a%1\Desktop\x (2).csv is in use by )"
                                   "another program. Close it there and retry.";
        QTest::newRow("other") << Failure::other
                               << R"(Could not save the data to C:\Users\a%1\Desktop\x (2).csv: Input/output error)";
    }
    void notices() {
        QFETCH(Failure, failure);
        ExportOutcome outcome;
        outcome.failure = failure;
        outcome.folder = QStringLiteral(R"(C:\Users\a%1\Desktop)");
        outcome.path = QStringLiteral(R"(C:\Users\a%1\Desktop\x (2).csv)");
        outcome.detail = QStringLiteral("Input/output error");
        QTEST(outcome.notice(), "notice");
    }

    // The folder to open is a file URL of the local path, whatever characters it holds.
    void folderUrl() {
        ExportOutcome outcome;
        outcome.folder = QStringLiteral("/home/a/http:x#y?z");
        QVERIFY(outcome.folderUrl().isLocalFile());
        QCOMPARE(outcome.folderUrl().toLocalFile(), outcome.folder);
        QCOMPARE(outcome.folderUrl().scheme(), QStringLiteral("file"));
    }
};

QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_export_file.moc"
