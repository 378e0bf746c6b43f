/*
 * Runs a program on an X server of its own and works it from outside, as a user would. start()
 * brings up Xvfb and learns its display, and startProgram() launches the program there and records
 * where its window is. After that the input methods send events through xdotool, and the image
 * methods capture the screen with import. Both go through runTool(), which points every tool at
 * the session's display. The two functions at the end search /proc for processes.
 */
#include "desktop_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>

namespace {

// Limits the wait for Xvfb and for the program to start, and also each single run of a tool.
constexpr int kToolTimeoutMs = 30000;

// The X server and the program go down with the test, also when the test is killed (a time-out).
void endWithParent(QProcess& process) {
    // The modifier runs in the child between fork and exec, and the setting survives the exec. The
    // kernel sends the signal, so it works even when the parent is killed and no destructor runs.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

// The program goes first because it is a client of the X server. Each gets a polite request, then
// a kill if it does not end in time.
DesktopSession::~DesktopSession() {
    stopProgram();
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(5000);
        }
    }
}

bool DesktopSession::start(QString* error) {
    // -displayfd: the server takes the first free display and names it on its standard output, so
    // sessions that run side by side never race for a number. -noreset: by default an X server
    // resets when its last client leaves and refuses connections meanwhile; the app is often the
    // only client, and its next start then failed with "could not connect to display".
    endWithParent(m_xvfb);
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-noreset")});
    if (!m_xvfb.waitForStarted(kToolTimeoutMs)) {
        *error = QStringLiteral("Xvfb: ") + m_xvfb.errorString();
        return false;
    }
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Waits for the newline and not just for some output, because the number may arrive in pieces.
    // The loop also ends when the server dies, so a failed start is reported at once and not after
    // 30 s.
    while (!out.contains('\n') && timer.elapsed() < kToolTimeoutMs && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        out += m_xvfb.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        *error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return false;
    }
    // An output of "99\n" becomes the display ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    return true;
}

bool DesktopSession::startProgram(const QString& program, const QMap<QString, QString>& env, const QString& logPath,
                                  QString* error) {
    // A session runs one program at a time, so a second start replaces the first.
    stopProgram();
    m_program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Inserted last, so the caller's values win over the inherited ones, and over DISPLAY too.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        environment.insert(it.key(), it.value());
    m_program->setProcessEnvironment(environment);
    // Error output goes into the same log file as standard output, so the tail quoted below
    // contains both.
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    endWithParent(*m_program);
    m_program->setStandardOutputFile(logPath);
    if (m_childSetup)
        m_program->setChildProcessModifier(m_childSetup);
    m_program->start(program, {});
    if (!m_program->waitForStarted(kToolTimeoutMs)) {
        *error = program + QStringLiteral(": ") + m_program->errorString();
        return false;
    }

    // The window: frameless, 900 x 800, placed by the program itself (there is no window manager).
    QElapsedTimer timer;
    timer.start();
    QByteArray ids;
    while (timer.elapsed() < 60000) {
        if (m_program->state() != QProcess::Running) {
            // Its exit and the end of its console say why; the console file is gone with CI's machine.
            QFile log(logPath);
            QString tail;
            if (log.open(QIODevice::ReadOnly))
                tail = QString::fromUtf8(log.readAll().right(4000));
            *error = QStringLiteral("the program ended before it showed a window (%1 %2); the end of its console:\n%3")
                         .arg(m_program->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed, signal")
                                                                              : QStringLiteral("exit code"))
                         .arg(m_program->exitCode())
                         .arg(tail);
            return false;
        }
        // runTool() stores output even when the tool fails, and leaves the array alone on a
        // time-out, so an old answer must not linger here.
        ids.clear();
        if (runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(pid())},
                    &ids) &&
            !ids.trimmed().isEmpty())
            break;
        // qWait() processes events, which also lets m_program notice that its process has ended.
        QTest::qWait(200);
    }
    // xdotool prints one id a line; the first is taken. After a time-out the list is empty, and so
    // is the id.
    const QByteArray id = ids.trimmed().split('\n').value(0);
    QByteArray geometry;
    if (id.isEmpty() ||
        !runTool(QStringLiteral("xdotool"),
                 {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(id)},
                 &geometry)) {
        *error = QStringLiteral("no window of the program after 60 s");
        return false;
    }
    QMap<QString, int> values;
    // The lines look like "X=190" or "WIDTH=900"; those without exactly one equals sign are
    // ignored.
    for (const QByteArray& line : geometry.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
    }
    // A value that was not reported counts as 0. With no width or height the rectangle is empty,
    // and windowImage() then returns a null image.
    m_window = QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                     values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
    return true;
}

// Gives the exit code only after a normal exit. No program, one still running at the time-out and
// a crash all give nullopt. The process object is kept, so a second call returns the same answer.
std::optional<int> DesktopSession::waitForExit(int timeoutMs) {
    if (!m_program)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    while (m_program->state() != QProcess::NotRunning && timer.elapsed() < timeoutMs)
        QTest::qWait(50);
    if (m_program->state() != QProcess::NotRunning || m_program->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_program->exitCode();
}

// Does nothing without a program, so it can be called at any time. It discards the process object,
// so an exit code has to be read with waitForExit() before this.
void DesktopSession::stopProgram() {
    if (!m_program)
        return;
    // The children are looked up while the program still runs: once it is gone they get another
    // parent and the search by parent would miss them.
    if (m_program->state() != QProcess::NotRunning) {
        // Its sampler children first: they would outlive it.
        for (qint64 child : childProcesses(pid(), "stickprobe"))
            ::kill(pid_t(child), SIGKILL);
        m_program->terminate();
        if (!m_program->waitForFinished(10000)) {
            m_program->kill();
            m_program->waitForFinished(10000);
        }
    }
    m_program.reset();
}

// Takes screen coordinates, not window ones. --sync holds the click back until the pointer has
// arrived.
void DesktopSession::click(const QPoint& at) {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// At 60 ms a key, 20 characters take about 1.2 s. The 30 s limit of runTool() is reached at
// roughly 500 characters.
void DesktopSession::typeText(const QString& text) {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// The entries are pressed one after another; keys held together belong in one entry, such as
// "ctrl+a".
void DesktopSession::pressKeys(const QStringList& keys) {
    runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}

// X reports the wheel as buttons: 4 is up, 5 is down. So clicks = -3 turns it up by three notches,
// and a positive number turns it down.
void DesktopSession::wheel(const QPoint& at, int clicks) {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(clicks)),
             QStringLiteral("--delay"), QStringLiteral("5"), clicks < 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

// All moves go into one xdotool command, with the button held from first to last. From x = 100 to
// x = 150 the pointer stops at 105, 110 and so on up to 150. The pauses add up to 0.3 s and let
// the program see separate movements instead of one jump.
void DesktopSession::drag(const QPoint& from, const QPoint& to) {
    QStringList args{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                     QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target.
        const QPoint p = from + (to - from) * i / steps;
        args << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
             << QStringLiteral("--sync") << QString::number(p.x()) << QString::number(p.y());
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    runTool(QStringLiteral("xdotool"), args);
}

// Moves the pointer without clicking, to 60 pixels from the left edge and 100 above the bottom.
// For a 900 x 800 window at 190,112 that is 250,812.
void DesktopSession::park() {
    const QPoint spot = m_window.topLeft() + QPoint(60, m_window.height() - 100);
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(spot.x()), QString::number(spot.y())});
}

QImage DesktopSession::screenshot() const {
    QByteArray png;
    if (!runTool(QStringLiteral("import"),
                 {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"),
                  QStringLiteral("png:-")},
                 &png))
        return {};
    return QImage::fromData(png, "PNG");
}

// Crops the whole screen to the rectangle recorded at the start, so anything drawn over the window
// is in the picture too, and a window moved later is not followed. Pixel 0,0 is the window's
// corner: add its top left to get a position for click().
QImage DesktopSession::windowImage() const {
    QByteArray png;
    const QString crop =
        QStringLiteral("%1x%2+%3+%4").arg(m_window.width()).arg(m_window.height()).arg(m_window.x()).arg(m_window.y());
    if (m_window.isEmpty() ||
        !runTool(QStringLiteral("import"),
                 {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"),
                  QStringLiteral("-crop"), crop, QStringLiteral("+repage"), QStringLiteral("png:-")},
                 &png))
        return {};
    return QImage::fromData(png, "PNG");
}

// Looks at least once, even with a time-out of 0, and never hands the predicate a null image. The
// time is checked only between looks, so a slow capture can overrun it.
bool DesktopSession::waitForWindow(const std::function<bool(const QImage&)>& predicate, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    do {
        const QImage image = windowImage();
        if (!image.isNull() && predicate(image))
            return true;
        QTest::qWait(200);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

bool DesktopSession::saveScreenshot(const QString& path) const {
    const QImage image = screenshot();
    return !image.isNull() && image.save(path);
}

// True only if the tool ended normally with code 0; one that cannot be started gives false. The
// output is handed over before the exit code is judged, so it may be filled although the result is
// false.
bool DesktopSession::runTool(const QString& tool, const QStringList& args, QByteArray* out) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(tool, args);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Finds direct children only, not grandchildren. The name is the one the kernel keeps, which it
// cuts to 15 characters, so a longer one would never match.
QList<qint64> childProcesses(qint64 parent, const QByteArray& name) {
    QList<qint64> pids;
    const QByteArray parentText = QByteArray::number(parent);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        // The name may itself contain spaces or brackets, so it ends at the last closing one, and
        // splitting starts after it. "4242 (stickprobe) S 4200 ..." leaves "S" and "4200" as the
        // first two fields.
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < 0 || line.mid(open + 1, close - open - 1) != name)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // A zombie has already ended and only waits for its parent to collect it.
        if (rest.size() > 1 && rest[0] != "Z" && rest[1] == parentText)
            pids << entry.toLongLong();
    }
    return pids;
}

// Looks for the text anywhere in the command line, with the arguments joined by spaces, so it may
// span two of them.
QList<qint64> processesWith(const QByteArray& text) {
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Skips entries of /proc that are no process, such as "self", and the test itself, whose
        // own arguments might contain the text.
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // A process can end between the listing and this point; it is then simply left out.
        if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        // The arguments are separated by NUL bytes; a zombie has no command line left.
        if (!cmdline.readAll().replace('\0', ' ').contains(text))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && line.mid(close + 2, 1) != "Z")
            pids << pid;
    }
    return pids;
}
