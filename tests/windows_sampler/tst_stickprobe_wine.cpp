// stickprobe.exe, cross-built for Windows, under wine: the command line, the protocol lines with
// Windows' line ends, and a run that finds no controller.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

// stderr without the priority diagnostics, which depend on what the system grants.
QByteArray withoutPriorityLine(const QByteArray& err) {
    QByteArray kept;
    for (const QByteArray& line : err.split('\n'))
        if (!line.isEmpty() && !line.startsWith("Failed to set priority class: ") &&
            !line.startsWith("Priority class granted: "))
            kept += line + '\n';
    return kept;
}

} // namespace

class TestStickprobeWine : public QObject {
    Q_OBJECT

    // The tests' own wine prefix, without a display.
    static QProcessEnvironment wineEnvironment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", WINE_PREFIX);
        env.insert("WINEDEBUG", "-all");
        // No Mono or Gecko: nothing here needs them, and wine would offer to fetch them.
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

    static int wineserver(const QString& option) {
        QProcess server;
        server.setProcessEnvironment(wineEnvironment());
        server.start(QFileInfo(WINE64).absolutePath() + "/wineserver", {option});
        return server.waitForFinished(60000) ? server.exitCode() : -1;
    }

    // Starts stickprobe.exe under wine.
    void start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(wineEnvironment());
        process.setWorkingDirectory(QFileInfo(STICKPROBE_EXE).absolutePath());
        process.start(WINE64, QStringList{STICKPROBE_EXE} + arguments);
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(WINE64).isExecutable(), "wine64 is missing: run scripts/install-deps");
        QVERIFY2(QFileInfo::exists(STICKPROBE_EXE), "no stickprobe.exe: run scripts/cross-windows");
        // One wine server (and its Windows services) for all cases rather than one per program:
        // it stays until cleanupTestCase, or 10 s after the last program should the test die.
        QVERIFY(QDir().mkpath(WINE_PREFIX));
        QCOMPARE(wineserver("-p10"), 0);
        // The first program in a new prefix sets the prefix up (several seconds) and tells so on
        // stderr; do that once here, not in a case that reads stderr.
        QProcess boot;
        start(boot, {"abc", "1"});
        QVERIFY(boot.waitForFinished(240000));
        QCOMPARE(boot.exitCode(), 0);
    }

    void cleanupTestCase() { wineserver("-k"); }

    void arguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no arguments") << QStringList{} << QByteArray() << QByteArray("fail|1\r\n") << 1;
        QTest::newRow("mode only") << QStringList{"duration"} << QByteArray() << QByteArray("fail|1\r\n") << 1;
        QTest::newRow("resolution without axis")
            << QStringList{"resolution", "5"} << QByteArray() << QByteArray("fail|1\r\n") << 1;
        QTest::newRow("unknown mode") << QStringList{"abc", "5"} << QByteArray("start|0\r\nabc\r\n") << QByteArray()
                                      << 0;
        QTest::newRow("mode is case-sensitive")
            << QStringList{"Duration", "5"} << QByteArray("start|0\r\nDuration\r\n") << QByteArray() << 0;
    }
    void arguments() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, exitCode);
        QProcess probe;
        start(probe, args);
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.readAllStandardOutput(), out);
        QCOMPARE(withoutPriorityLine(probe.readAllStandardError()), err);
        QCOMPARE(probe.exitCode(), exitCode);
    }

    // SDL starts (the game-controller subsystem alone, no video) and finds no controller:
    // the banner comes, and neither a data line nor "exit|0" follows.
    void noController_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("banner");
        QTest::newRow("duration") << QStringList{"duration", "5"} << QByteArray("start|0\r\nduration test\r\n");
        QTest::newRow("resolution") << QStringList{"resolution", "5", "0"}
                                    << QByteArray("start|0\r\nresolution test\r\n");
    }
    void noController() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, banner);
        QProcess probe;
        start(probe, args);
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += probe.readAllStandardOutput()).size() >= banner.size() ||
                                     probe.state() == QProcess::NotRunning,
                                 60000);
        // Whatever comes while the sampler polls (or ends by itself) must not be a sample.
        probe.waitForFinished(1000);
        out += probe.readAllStandardOutput();
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(10000);
        }
        out += probe.readAllStandardOutput();
        QVERIFY2(out.startsWith(banner), out.constData());
        QVERIFY2(!out.contains("\r\n|"), out.constData());
        QVERIFY2(!out.contains("exit|0"), out.constData());
    }

    // A pad named with --pad that is not connected: its line, exit code 4, no sample.
    void namedPadMissing() {
        QProcess probe;
        start(probe, {"duration", "5", "--pad", "03000000abcd/#0"});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.readAllStandardOutput(), QByteArray("start|0\r\nduration test\r\nnopad|03000000abcd/#0\r\n"));
        QCOMPARE(probe.exitCode(), 4);
    }
};

QTEST_GUILESS_MAIN(TestStickprobeWine)
#include "tst_stickprobe_wine.moc"
