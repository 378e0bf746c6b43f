// Where the exports go: the desktop folder by the Windows rule (the known folder, else from
// "USERPROFILE") and on Linux (the user-dirs file, else ~/Desktop).
#include "common/platform/desktop_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDesktopFolder : public QObject {
    Q_OBJECT

private slots:
    void windowsRule_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("folder");
        QTest::newRow("profile") << true << R"(C:\Users\name)"
                                 << R"(C:\Users\name\Desktop)";
        QTest::newRow("trailing backslash") << true << R"(C:\Users\name\)"
                                            << R"(C:\Users\name\Desktop)";
        QTest::newRow("spaces and Chinese") << true << R"(D:\Profiles\李 雷)"
                                            << R"(D:\Profiles\李 雷\Desktop)";
        QTest::newRow("network profile") << true << R"(\\server\home\name)"
                                         << R"(\\server\home\name\Desktop)";
        QTest::newRow("unset") << false << QString() << QString();
        QTest::newRow("empty") << true << QString() << QString();
    }
    // The Windows rule reads only the environment it is given, whatever system runs it.
    void windowsRule() {
        QFETCH(bool, set);
        QFETCH(QString, profile);
        QFETCH(QString, folder);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/someone"));
        if (set)
            environment.insert(QStringLiteral("USERPROFILE"), profile);

        QCOMPARE(windowsDesktopFolder(environment), folder);
        const QString path = windowsDesktopFilePath(environment, QStringLiteral("Korvan_pace_data.txt"));
        QCOMPARE(path, folder.isEmpty() ? QString() : folder + QStringLiteral(R"(\Korvan_pace_data.txt)"));
        // With no known folder from the system, the profile's rule.
        QCOMPARE(windowsDesktopFolder(QString(), environment), folder);
    }

    // The known folder wins over the profile: a desktop redirected by OneDrive, a roaming
    // profile or group policy is where the system says, not under USERPROFILE.
    void windowsKnownFolder_data() {
        QTest::addColumn<QString>("known");
        QTest::addColumn<QString>("folder");
        QTest::newRow("OneDrive") << R"(C:\Users\name\OneDrive\Desktop)" << R"(C:\Users\name\OneDrive\Desktop)";
        QTest::newRow("group policy, network share")
            << R"(\\fileserver\redirect$\name\Desktop)" << R"(\\fileserver\redirect$\name\Desktop)";
        QTest::newRow("forward slashes, trailing") << "D:/Schreibtisch/" << R"(D:\Schreibtisch)";
        QTest::newRow("a drive's root") << R"(E:\)" << R"(E:\)";
        QTest::newRow("Chinese") << R"(D:\同步\桌面)" << R"(D:\同步\桌面)";
    }
    void windowsKnownFolder() {
        QFETCH(QString, known);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("USERPROFILE"), QStringLiteral(R"(C:\Users\name)"));
        QTEST(windowsDesktopFolder(known, environment), "folder");
    }

    // On Linux the desktop is the user-dirs entry when there is one, else ~/Desktop; a USERPROFILE
    // in the environment plays no part.
    void linuxRule() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("USERPROFILE", R"(C:\Users\name)");

        QCOMPARE(desktopFolder(), home.filePath("Desktop"));
        QCOMPARE(desktopFilePath("a.txt"), home.filePath("Desktop/a.txt"));

        QVERIFY(QDir().mkpath(home.filePath("config")));
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        dirs.close();
        QCOMPARE(desktopFilePath("a.txt"), home.filePath("Schreibtisch/a.txt"));

        // Redirected out of the home altogether, by an absolute path.
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(home.filePath("shared/desk")) + "\"\n");
        dirs.close();
        QCOMPARE(desktopFolder(), home.filePath("shared/desk"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopFolder)
#include "tst_desktop_folder.moc"
