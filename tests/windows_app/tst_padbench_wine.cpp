// padbench for Windows, as a user gets it: the installer made by scripts/cross-windows --app
// installs silently into a throw-away wine prefix, and the installed programs run there on a
// private Xvfb screen. The login page is drawn, a login seeded in wine's credential store opens
// the test screen, and a test-only build with virtual pads linked in runs a report-rate run to the
// end (the sampler as a child in a kill-on-close job, its pipe, the performance counter, the
// priority class, the desktop known folder for the CSV, the history in %APPDATA%), then exits from
// the drawer and leaves no sampler behind; the latency mode opens a serial port (COM9, a
// pseudo-terminal) and asks it for a rig. Last, the uninstaller takes it all away.
//
// What wine needs and real Windows does not: QSG_RHI_BACKEND=opengl (wine cannot compile Qt's
// Direct3D shaders). wine has no accessibility bridge to read from outside: the test-only build
// also links an accessibility probe (accessibility_probe.cpp) that writes the app's accessible
// tree when asked, and the test finds its controls there by role and name, as the Linux
// end-to-end tests find them over AT-SPI, and clicks the middle of each. Pictures are checked
// where a picture is the point (the login page, the test screen's title bar) and kept in the
// artifacts folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 120000;
// The virtual pads move only while this file exists (PADSHIM_GO_FILE).
const QString kGoFile = QStringLiteral("C:\\padbench-virtual-pads-go");
// Where the test-only build's accessibility probe is asked for its tree (PADBENCH_PROBE_DIR).
const QString kProbeDir = QStringLiteral("C:\\padbench-probe");
// Colours of the default light theme: the primary colour (login page's left half, the test
// screen's title bar) and the page background.
constexpr QRgb kPrimary = qRgb(0x36, 0x61, 0x8e);
constexpr QRgb kBackground = qRgb(0xf8, 0xf9, 0xff);

// Places in the window (900 x 800) whose colour tells the page, as the screenshots show them.
constexpr QPoint kLeftHalf(100, 400);
constexpr QPoint kRightHalf(700, 100);
constexpr QPoint kTitleBar(450, 20);

// A control as the probe reads it (roles as Qt's AT-SPI bridge names them on Linux), in English:
// wine's locale. Names are compared regardless of case (a button in title or sentence case is the
// same button).
struct Control {
    QString role;
    QString name;
};
const QString kButton = QStringLiteral("push button");
const Control kLoginExit{kButton, QStringLiteral("Exit")};
const Control kBegin{kButton, QStringLiteral("Begin")};
const Control kReset{kButton, QStringLiteral("Reset")};
const Control kSaveData{kButton, QStringLiteral("Save data")};
const Control kMenu{kButton, QStringLiteral("Menu")};
const Control kExitApp{QStringLiteral("list item"), QStringLiteral("Exit app")};
const Control kPadUnderTest{QStringLiteral("label"), QStringLiteral("Pad under test: Virtual Pad")};
const Control kNavButtons{kButton, QStringLiteral("Button check")};
const Control kModeLatency{kButton, QStringLiteral("Latency")};
const Control kSelfTest{kButton, QStringLiteral("Self-test")};
const QString kComboBox = QStringLiteral("combo box");

// One showing object of the app's accessible tree, as the probe wrote it.
struct Node {
    int depth = 0;
    QString role;
    QString name;
    QRect rect; // on the screen
    QStringList states;
};

bool closeTo(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 3 && qAbs(qGreen(a) - qGreen(b)) <= 3 && qAbs(qBlue(a) - qBlue(b)) <= 3;
}

QString colourName(QRgb c) {
    return QColor(c).name();
}

} // namespace

class TestPadbenchWine : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_prefix;      // WINEPREFIX
    QString m_display;     // ":N" of our Xvfb
    QProcess m_xvfb;
    QString m_installed;   // the installed bin folder, as a Linux path
    QString m_virtualPads; // a copy of it with the virtual-pad programs
    QString m_artifacts = QStringLiteral(ARTIFACTS_DIR);

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", m_prefix);
        env.insert("WINEDEBUG", "-all");
        // No Mono or Gecko: nothing here needs them, and wine would offer to fetch them.
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        env.insert("HOME", m_home.path());
        env.insert("DISPLAY", m_display);
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("QSG_RHI_BACKEND", "opengl");
        env.remove("QSG_RENDER_LOOP");
        env.insert("LANG", "C.UTF-8");
        for (const QString& key : env.keys())
            if (key.startsWith(QLatin1String("PADSHIM_")))
                env.remove(key);
        return env;
    }

    QString drive(const QString& windowsPath) const {
        return m_prefix + "/drive_c/" + QString(windowsPath).mid(3).replace(u'\\', u'/');
    }

    QString userFolder() const {
        const QStringList users = QDir(m_prefix + "/drive_c/users").entryList({"*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& user : users)
            if (user != QLatin1String("Public"))
                return m_prefix + "/drive_c/users/" + user;
        return {};
    }

    int wineserver(const QString& option) const {
        QProcess server;
        server.setProcessEnvironment(environment());
        server.start(QFileInfo(WINE64).absolutePath() + "/wineserver", {option});
        return server.waitForFinished(60000) ? server.exitCode() : -1;
    }

    void startWine(QProcess& process, const QString& workingDir, const QStringList& arguments,
                   const QProcessEnvironment& env) {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir);
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start(WINE64, arguments);
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
    }

    // Linux pids of the Windows processes of our prefix whose command line names `program`.
    QList<int> windowsProcesses(const QString& program) const {
        QList<int> pids;
        const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool isPid = false;
            const int pid = entry.toInt(&isPid);
            if (!isPid)
                continue;
            QFile cmdline("/proc/" + entry + "/cmdline");
            QFile environ("/proc/" + entry + "/environ");
            if (!cmdline.open(QIODevice::ReadOnly) || !environ.open(QIODevice::ReadOnly))
                continue;
            const QByteArray command = cmdline.readAll();
            if (!command.toLower().contains(program.toLatin1()))
                continue;
            if (environ.readAll().split('\0').contains("WINEPREFIX=" + m_prefix.toLocal8Bit()))
                pids << pid;
        }
        return pids;
    }

    // xdotool on our screen.
    int xdotool(const QStringList& arguments, QByteArray* out = nullptr) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        tool.setProcessEnvironment(env);
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(20000))
            return -1;
        if (out)
            *out = tool.readAllStandardOutput();
        return tool.exitCode();
    }

    QImage screen() const {
        QProcess grab;
        grab.start("import", {"-display", m_display, "-window", "root", "png:-"});
        if (!grab.waitForFinished(30000))
            return {};
        return QImage::fromData(grab.readAllStandardOutput(), "PNG");
    }

    // The origin of padbench's window on the screen, once it is shown.
    QPoint windowOrigin() const {
        QByteArray geometry;
        if (xdotool({"search", "--onlyvisible", "--name", "^padbench$", "getwindowgeometry"}, &geometry) != 0)
            return {-1, -1};
        const QRegularExpressionMatch m =
            QRegularExpression("Position: (\\d+),(\\d+).*Geometry: 900x800", QRegularExpression::DotMatchesEverythingOption)
                .match(QString::fromLatin1(geometry));
        return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
    }

    // Waits until every place shows its colour; returns the origin of the window.
    QPoint waitForColours(const QList<QPair<QPoint, QRgb>>& places, const QString& what) {
        QPoint origin(-1, -1);
        QString last;
        const bool shown = QTest::qWaitFor(
            [&] {
                origin = windowOrigin();
                if (origin.x() < 0)
                    return false;
                const QImage image = screen();
                last.clear();
                for (const auto& [place, colour] : places) {
                    const QRgb seen = image.pixel(origin + place);
                    if (!closeTo(seen, colour))
                        last += QStringLiteral(" (%1,%2): %3, not %4")
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(colourName(seen), colourName(colour));
                }
                return last.isEmpty();
            },
            kWaitMs);
        if (!shown) {
            keepScreenshot(what + "-failed");
            qWarning("%s not shown:%s", qPrintable(what), qPrintable(last));
            return {-1, -1};
        }
        return origin;
    }

    void keepScreenshot(const QString& name) const {
        QDir().mkpath(m_artifacts);
        screen().save(m_artifacts + "/" + name + ".png");
    }

    // A click at `place` on the screen.
    void click(const QPoint& place) const {
        // Away first, then to the place: wine sees a motion before the press.
        xdotool({"mousemove", QString::number(place.x() + 5), QString::number(place.y() + 5)});
        xdotool({"mousemove", QString::number(place.x()), QString::number(place.y()), "click", "1"});
    }

    // The app's accessible tree as it is now, from the test-only build's probe: the request is
    // removed once the tree is written. Empty when no probe answered.
    QList<Node> tree() const {
        const QString folder = drive(kProbeDir);
        QFile request(folder + "/request");
        if (!request.open(QIODevice::WriteOnly))
            return {};
        request.close();
        if (!QTest::qWaitFor([&] { return !QFileInfo::exists(request.fileName()); }, 20000))
            return {};
        QFile file(folder + "/tree.json");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<Node> nodes;
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject object = value.toObject();
            Node node;
            node.depth = object.value("depth").toInt();
            node.role = object.value("role").toString();
            node.name = object.value("name").toString();
            node.rect = QRect(object.value("x").toInt(), object.value("y").toInt(), object.value("width").toInt(),
                              object.value("height").toInt());
            for (const QJsonValue& state : object.value("states").toArray())
                node.states << state.toString();
            nodes << node;
        }
        return nodes;
    }

    static std::optional<Node> find(const QList<Node>& nodes, const QString& role, const QRegularExpression& name) {
        for (const Node& node : nodes)
            if (node.role == role && name.match(node.name).hasMatch())
                return node;
        return std::nullopt;
    }
    static QRegularExpression exactly(const QString& name) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    }

    // Waits for a showing object with `role` and a name that `name` matches; on a time-out the
    // screen and the tree go to the artifacts.
    std::optional<Node> waitFor(const QString& role, const QRegularExpression& name, int ms = kWaitMs) {
        std::optional<Node> found;
        QList<Node> nodes;
        if (QTest::qWaitFor([&] { return (found = find(nodes = tree(), role, name)).has_value(); }, ms))
            return found;
        const QString what = QString(role + "-" + name.pattern()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        keepScreenshot("no-" + what);
        keepTree("no-" + what, nodes);
        qWarning("nothing showing is %s '%s'", qPrintable(role), qPrintable(name.pattern()));
        return std::nullopt;
    }
    std::optional<Node> waitFor(const Control& control, int ms = kWaitMs) {
        return waitFor(control.role, exactly(control.name), ms);
    }

    // Clicks the middle of `control`, found by role and name as a screen reader finds it.
    bool press(const Control& control) {
        const std::optional<Node> node = waitFor(control);
        if (!node || node->rect.isEmpty())
            return false;
        click(node->rect.center());
        return true;
    }

    void keepTree(const QString& name, const QList<Node>& nodes) const {
        QDir().mkpath(m_artifacts);
        QFile file(m_artifacts + "/" + name + ".tree.txt");
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const Node& node : nodes)
            file.write(QStringLiteral("%1%2 '%3' at %4,%5 %6x%7 %8\n")
                           .arg(QString(node.depth * 2, u' '), node.role, node.name)
                           .arg(node.rect.x())
                           .arg(node.rect.y())
                           .arg(node.rect.width())
                           .arg(node.rect.height())
                           .arg(node.states.join(u','))
                           .toUtf8());
    }

    static bool waitForExit(QProcess& process, int ms = 60000) {
        return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
    }

    static void stop(QProcess& process) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // padbench.exe of a folder: the installed one, or the test-only build with its probe, and its
    // virtual pads when they are asked for.
    void startApp(QProcess& app, const QString& folder, bool virtualPads) {
        QProcessEnvironment env = environment();
        if (folder == m_virtualPads) {
            const QString probe = drive(kProbeDir);
            QDir(probe).removeRecursively();
            QVERIFY(QDir().mkpath(probe));
            env.insert("PADBENCH_PROBE_DIR", kProbeDir);
        }
        if (virtualPads) {
            env.insert("PADSHIM_PADS", "Virtual Pad");
            env.insert("PADSHIM_RATE", "250");
            // The pad moves in the sampler only: in the app it is the first pad, under test.
            env.insert("PADSHIM_DRIVE_IN", "stickprobe");
            // And only while this file exists: without it a run waits, however slow the machine.
            env.insert("PADSHIM_GO_FILE", kGoFile);
        }
        startWine(app, folder, {folder + "/padbench.exe"}, env);
    }

    QByteArray output(QProcess& app) {
        m_output += app.readAllStandardOutput();
        return m_output;
    }
    QByteArray m_output;

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(WINE64).isExecutable(), "wine64 is missing: run scripts/install-deps");
        QVERIFY2(QFileInfo::exists(INSTALLER), "no installer: run scripts/cross-windows --app --test-programs");
        QVERIFY(m_home.isValid());
        m_prefix = QStringLiteral(WINDOWS_DIR) + "/wine-app-prefix";
        QDir(m_prefix).removeRecursively();
        QVERIFY(QDir().mkpath(m_prefix));
        QDir(m_artifacts).removeRecursively();

        // A private screen. -displayfd: the server takes the first free display and names it on
        // its standard output, so tests that run side by side never race for a number.
        m_xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (m_xvfb.waitForStarted(10000)) {
            QByteArray out;
            QTest::qWaitFor(
                [&] {
                    out += m_xvfb.readAllStandardOutput();
                    return out.contains('\n') || m_xvfb.state() != QProcess::Running;
                },
                10000);
            if (out.contains('\n'))
                m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        }
        QVERIFY2(!m_display.isEmpty(), "no Xvfb screen");

        // One wine server for all cases; it stays until cleanupTestCase (or 10 s after the last
        // program, should the test die).
        QCOMPARE(wineserver("-p10"), 0);
        QProcess installer;
        startWine(installer, QFileInfo(INSTALLER).absolutePath(), {INSTALLER, "/S"}, environment());
        QVERIFY(installer.waitForFinished(kWaitMs));
        QCOMPARE(installer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(installer.exitCode(), 0);
        m_installed = drive("C:\\Program Files\\padbench\\bin");

        // The test-only build: a copy of the installed folder with the test programs in it.
        m_virtualPads = drive("C:\\padbench-virtual-pads");
        QDir(m_virtualPads).removeRecursively();
        QProcess copy;
        copy.start("cp", {"-r", m_installed, m_virtualPads});
        QVERIFY(copy.waitForFinished(60000) && copy.exitCode() == 0);
        for (const char* program : {"virtual-pads/padbench.exe", "virtual-pads/stickprobe.exe", "padbench-seed-login.exe"}) {
            const QString target = m_virtualPads + "/" + QFileInfo(program).fileName();
            QFile::remove(target);
            QVERIFY2(QFile::copy(QStringLiteral(TEST_PROGRAMS_DIR) + "/" + program, target), program);
        }
    }

    void cleanupTestCase() {
        wineserver("-k");
        // Asked to end, the server removes its lock file and socket (killed, it would leave them).
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(10000))
            stop(m_xvfb);
    }

    void init() { m_output.clear(); }

    // /S installs into Program Files, with a start-menu entry and an uninstaller; the folder has
    // what the programs load, and nothing of the tests.
    void installsSilentlyIntoProgramFiles() {
        for (const char* file : {"padbench.exe", "stickprobe.exe", "padbench-account-service.exe", "SDL2.dll",
                                 "Qt6Quick.dll", "Qt6SerialPort.dll", "libqt6keychain.dll", "libstdc++-6.dll", "qt.conf",
                                 "plugins/platforms/qwindows.dll", "plugins/tls/qschannelbackend.dll",
                                 "plugins/sqldrivers/qsqlite.dll", "qml/QtQuick/Controls/Material/qmldir",
                                 "qml/QtCharts/qmldir"})
            QVERIFY2(QFileInfo::exists(m_installed + "/" + file), file);
        QVERIFY(!QFileInfo::exists(m_installed + "/padbench-seed-login.exe"));
        QVERIFY(QFileInfo::exists(drive("C:\\Program Files\\padbench\\Uninstall.exe")));
        QVERIFY(QFileInfo::exists(
            drive("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\padbench\\padbench.lnk")));
    }

    // The local account service makes its CA and certificate itself (no openssl program exists
    // on Windows) and listens on loopback. TLS itself cannot be tried: wine's Schannel fails every
    // handshake.
    void accountServiceMakesItsCertificate() {
        QProcess service;
        startWine(service, m_installed,
                  {m_installed + "/padbench-account-service.exe", "--for-app", "--port", "0", "--data-dir",
                   "C:\\account-service"},
                  environment());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += service.readAllStandardOutput()).contains("listening|"), kWaitMs);
        const QString tls = drive("C:\\account-service") + "/tls";
        QCOMPARE(QDir(tls).entryList(QDir::Files), QStringList({"ca.pem", "server.key", "server.pem"}));
        service.closeWriteChannel(); // the service ends when its standard input closes
        QVERIFY(waitForExit(service));
        QCOMPARE(service.exitCode(), 0);
        QVERIFY2(!service.readAllStandardError().contains("openssl"), "the service looked for openssl");
    }

    // First start: no token, the login page, drawn as on Linux. Its Exit button ends the app with
    // exit code 0.
    void drawsTheLoginPage() {
        QProcess app;
        startApp(app, m_virtualPads, false);
        QTRY_VERIFY_WITH_TIMEOUT(output(app).contains("No token found."), kWaitMs);
        const QPoint origin = waitForColours(
            {{kLeftHalf, kPrimary}, {kRightHalf, kBackground}, {kTitleBar, kBackground}}, "login-page");
        QVERIFY(origin.x() >= 0);
        keepScreenshot("login-page");
        QVERIFY(press(kLoginExit));
        QVERIFY(waitForExit(app));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // A login seeded where the Windows build keeps it (the credential store, through QtKeychain):
    // the next start of the installed program opens the test screen, and closing its window
    // (Alt+F4) ends it with exit code 0.
    void seededLoginOpensTheTestScreen() {
        QProcess seed;
        startWine(seed, m_virtualPads, {m_virtualPads + "/padbench-seed-login.exe"}, environment());
        QVERIFY(waitForExit(seed));
        QCOMPARE(seed.exitCode(), 0);

        QProcess app;
        startApp(app, m_installed, false);
        const QPoint origin = waitForColours({{kTitleBar, kPrimary}}, "test-screen");
        QVERIFY(origin.x() >= 0);
        keepScreenshot("test-screen");
        QVERIFY2(!output(app).contains("No token found."), m_output.constData());
        QByteArray window;
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^padbench$"}, &window), 0);
        QCOMPARE(xdotool({"windowfocus", "--sync", QString::fromLatin1(window.split('\n').first())}), 0);
        QCOMPARE(xdotool({"key", "alt+F4"}), 0);
        QVERIFY(waitForExit(app));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // The report-rate run to the end with the virtual pad, its CSV on the desktop and the run in
    // the history; then the drawer's exit while a sampler runs: exit code 0, no sampler left.
    void reportRateRunAndExit() {
        QFile go(drive(kGoFile));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QProcess app;
        startApp(app, m_virtualPads, true);
        QVERIFY(waitForColours({{kTitleBar, kPrimary}}, "test-screen-virtual-pad").x() >= 0);
        // The pad is under test before Begin is pressed.
        QVERIFY(waitFor(kPadUnderTest));
        QVERIFY(press(kBegin));
        QTRY_VERIFY_WITH_TIMEOUT(output(app).contains("Start subTask[duration]"), kWaitMs);
        // 1000 samples at 250 Hz: the completion notice comes with its Save Data, the mean rate
        // reads in Hz.
        QVERIFY(waitFor(kSaveData));
        QVERIFY(waitFor("label", QRegularExpression("^Mean rate: \\d+(\\.\\d+)?\\s*Hz$")));
        keepScreenshot("report-rate-complete");
        QVERIFY(windowsProcesses("stickprobe.exe").isEmpty()); // ended by itself after its count
        QVERIFY(press(kSaveData));

        const QString csv = userFolder() + "/Desktop/Korvan_pollrate_data.csv";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(csv).size() > 0, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(csv + ".tmp"), 10000);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = file.readAll().split('\n');
        QCOMPARE(rows.first(), QByteArray("index,interval_ms,outlier"));
        QCOMPARE(rows.size(), 1 + 1000 + 1); // the header, the samples, the empty piece after the last LF
        int outliers = 0;
        for (int i = 1; i <= 1000; ++i) {
            const QList<QByteArray> fields = rows[i].split(',');
            QCOMPARE(fields.size(), 3);
            QCOMPARE(fields[0].toInt(), i);
            const double interval = fields[1].toDouble();
            QVERIFY2(interval > 0.0 && interval < 300.0, rows[i].constData());
            QVERIFY(fields[2] == "0" || fields[2] == "1");
            outliers += fields[2].toInt();
        }
        QVERIFY(outliers < 1000);

        // The history, in %APPDATA%: one report-rate run of the virtual pad with its samples.
        const QString history = userFolder() + "/AppData/Roaming/padbench/history.sqlite";
        QVERIFY2(QFileInfo::exists(history), qPrintable(history));

        // Another run, and the drawer's exit while its sampler runs: its pad waits for the go file,
        // so that the run cannot end before the exit, however long finding Exit takes.
        QVERIFY(QFile::remove(drive(kGoFile)));
        QVERIFY(press(kReset));
        QVERIFY(press(kBegin));
        QTRY_VERIFY_WITH_TIMEOUT(!windowsProcesses("stickprobe.exe").isEmpty(), kWaitMs);
        QVERIFY(press(kMenu));
        QVERIFY(waitFor(kExitApp));
        keepScreenshot("drawer");
        QVERIFY(press(kExitApp));
        QVERIFY(waitForExit(app));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(windowsProcesses("stickprobe.exe").isEmpty(), 10000);
        const QByteArray console = output(app);
        // The sampler went into the job, and the priority class it read back is the real-time one
        // it asked for (its stderr, which the app relays, would say otherwise).
        QVERIFY2(!console.contains("Sampler not tied to the app"), console.constData());
        QVERIFY2(!console.contains("stickprobe: Failed to set priority class"), console.constData());
        QVERIFY2(!console.contains("stickprobe: Priority class granted"), console.constData());

        // The stored run, read from a copy (SQLite's WAL file included).
        QTemporaryDir copyDir;
        for (const char* suffix : {"", "-wal"})
            if (QFileInfo::exists(history + suffix))
                QVERIFY(QFile::copy(history + suffix, copyDir.filePath(QStringLiteral("history.sqlite") + suffix)));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wine-history");
            db.setDatabaseName(copyDir.filePath("history.sqlite"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("SELECT kind, pad_name, sample_count FROM runs"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("pollrate"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("Virtual Pad"));
            QCOMPARE(query.value(2).toInt(), 1000);
            QVERIFY(!query.next());
        }
        QSqlDatabase::removeDatabase("wine-history");
    }

    // The sampler runs in a job that is killed when the app's handle closes: an app killed
    // outright takes its sampler with it.
    void samplerEndsWithAKilledApp() {
        QProcess app;
        startApp(app, m_virtualPads, true);
        QVERIFY(waitFor(kPadUnderTest));
        QVERIFY(press(kBegin));
        QTRY_VERIFY_WITH_TIMEOUT(!windowsProcesses("stickprobe.exe").isEmpty(), kWaitMs);
        // The app, and wine's launcher of it where there is one.
        const QList<int> apps = windowsProcesses("padbench.exe");
        QVERIFY(!apps.isEmpty());
        for (const int pid : apps)
            ::kill(pid, SIGKILL);
        QVERIFY(waitForExit(app));
        QTRY_VERIFY_WITH_TIMEOUT(windowsProcesses("stickprobe.exe").isEmpty(), 30000);
    }

    // The latency mode's serial line through Qt Serial Port's Windows code, as far as wine goes: a
    // pseudo-terminal that wine serves as COM9, typed into the port box as for a rig the system
    // does not list. wine writes to it, but the app gets nothing of what comes back (wine's wait
    // for received bytes asks the device for counters that a pseudo-terminal does not keep), so
    // no rig can answer here: the self-test asks for the rig's version, gives up, and the app
    // ends cleanly.
    void latencyPortWithoutARig() {
        int master = -1, slave = -1;
        QVERIFY(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        const auto closeBoth = qScopeGuard([&] {
            ::close(master);
            ::close(slave);
        });
        termios raw{};
        QVERIFY(::tcgetattr(slave, &raw) == 0);
        ::cfmakeraw(&raw);
        QVERIFY(::tcsetattr(slave, TCSANOW, &raw) == 0);
        QVERIFY(::fcntl(master, F_SETFL, O_NONBLOCK) == 0);
        const QString com = m_prefix + "/dosdevices/com9";
        QFile::remove(com);
        QVERIFY(QFile::link(QString::fromLocal8Bit(::ptsname(master)), com));
        const auto unlink = qScopeGuard([&] { QFile::remove(com); });

        QProcess app;
        startApp(app, m_virtualPads, false);
        QVERIFY(waitForColours({{kTitleBar, kPrimary}}, "test-screen-latency").x() >= 0);
        QVERIFY(press(kNavButtons));
        QVERIFY(press(kModeLatency));
        const std::optional<Node> box = waitFor(kComboBox, QRegularExpression("^Rig port"));
        QVERIFY(box && !box->rect.isEmpty());
        click(box->rect.center() - QPoint(40, 0));
        QCOMPARE(xdotool({"key", "ctrl+a"}), 0);
        QCOMPARE(xdotool({"type", "--delay", "50", "COM9"}), 0);
        QCOMPARE(xdotool({"key", "Return"}), 0);
        QVERIFY(waitFor(kComboBox, exactly("Rig port: COM9")));
        QVERIFY(press(kSelfTest));
        QByteArray written;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                char bytes[256];
                for (ssize_t n; (n = ::read(master, bytes, sizeof bytes)) > 0;)
                    written.append(bytes, n);
                return written.contains("version\n");
            }(),
            kWaitMs);
        QVERIFY(waitFor("label", exactly("The self-test did not finish: run it again.")));
        keepScreenshot("latency-no-rig");

        QByteArray window;
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^padbench$"}, &window), 0);
        QCOMPARE(xdotool({"windowfocus", "--sync", QString::fromLatin1(window.split('\n').first())}), 0);
        QCOMPARE(xdotool({"key", "alt+F4"}), 0);
        QVERIFY(waitForExit(app));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // The uninstaller, silent as well, takes the programs and the start-menu entry away. It hands
    // its work to a copy of itself and returns at once, so the test waits for the files to go.
    void uninstallsSilently() {
        QProcess uninstaller;
        startWine(uninstaller, m_installed, {"C:\\Program Files\\padbench\\Uninstall.exe", "/S"}, environment());
        QVERIFY(waitForExit(uninstaller, kWaitMs));
        QCOMPARE(uninstaller.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_installed + "/padbench.exe"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(drive("C:\\Program Files\\padbench")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            !QFileInfo::exists(
                drive("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\padbench\\padbench.lnk")),
            kWaitMs);
    }
};

QTEST_GUILESS_MAIN(TestPadbenchWine)
#include "tst_padbench_wine.moc"
