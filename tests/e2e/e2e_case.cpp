#include "e2e_case.h"

#include "certificate_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Painted at all: an unpainted window is black.
bool painted(const QImage& window) {
    // The selected navigation button is primary, light in the dark themes.
    return luminance(pixel(window, {450, 400})) > 40 || luminance(pixel(window, at::pageMargin)) > 40 ||
           luminance(pixel(window, {110, 130})) > 40;
}

// The user record the fake service answers with.
QString userRecord() {
    return QStringLiteral(
        R"({"status":0,"errorcode":0,"data":{"id":7,"phone":"13800138000","account":"a",)"
        R"("info":{"username":"u","gender":0,"avatar":"","birthday":"","coin":42,"exp":0,)"
        R"("level":1,"draw_lottery_counts":0,"count_follow":"0","count_fans":"0",)"
        R"("description":"","games":"","address":""},"auth":{"username_style":"",)"
        R"("avatar_pendant":"","status_symbol":"","bgimg":""},"foruminfo":{"count":0,"hot_count":"0"}}})");
}

} // namespace

bool same(QRgb a, QRgb b) {
    return distance(a, b) <= 12;
}
QRgb pixel(const QImage& image, QPoint p) {
    return image.pixel(p);
}
int luminance(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}
QStringList listeners(quint16 port) {
    QStringList addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // "sl local_address rem_address st ...", state 0A: listening.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 4 || fields.at(3) != "0A")
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.size() == 2 && local.at(1).toUInt(nullptr, 16) == port)
                addresses << QString::fromLatin1(local.at(0));
        }
    }
    return addresses;
}

bool ended(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

void EndToEndCase::step(const QString& what) {
    // With PADBENCH_E2E_EVERY_STEP set, the screen as each step ends goes to the artefacts too.
    if (m_stepNumber > 0 && qEnvironmentVariableIsSet("PADBENCH_E2E_EVERY_STEP"))
        m_session.saveScreenshot(artifact(QStringLiteral("-done.png")));
    m_step = what;
    ++m_stepNumber;
    qInfo().noquote() << "step" << m_stepNumber << what;
}

QString EndToEndCase::artifact(const QString& suffix) const {
    QString slug = QStringLiteral("%1-%2-%3")
                       .arg(QString::fromLatin1(QTest::currentTestFunction()))
                       .arg(m_stepNumber, 2, 10, QLatin1Char('0'))
                       .arg(m_step);
    if (QTest::currentDataTag())
        slug.insert(slug.indexOf(u'-'), QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()));
    slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return QDir(m_artifacts).filePath(slug + suffix);
}

bool EndToEndCase::startApp(const QString& pads, QMap<QString, QString> env, bool keepPreferences) {
    if (!keepPreferences) {
        QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                              QStringLiteral("padbench"));
        preferences.remove(QStringLiteral("language"));
        preferences.remove(QStringLiteral("theme"));
        preferences.sync();
    }
    const QString name =
        QString::fromLatin1(QTest::currentTestFunction()) +
        (QTest::currentDataTag() ? QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag()) : QString());
    m_log = QDir(m_artifacts).filePath(QString(name).replace(u' ', u'_') + QStringLiteral(".console.log"));
    m_padLog = QDir(m_artifacts).filePath(QString(name).replace(u' ', u'_') + QStringLiteral(".pads.log"));
    QFile::remove(m_log);
    QFile::remove(m_padLog);
    QFile::remove(threadsFile(m_log));
    m_samplers.clear();
    return launch(m_session, pads, env, m_log, m_padLog);
}

bool EndToEndCase::launch(DesktopSession& session, const QString& pads, QMap<QString, QString> env,
                          const QString& log, const QString& padLog) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES"})
        env.insert(QString::fromLatin1(variable), env.value(QString::fromLatin1(variable)));
    if (!env.contains(QStringLiteral("LANG")))
        env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The app joins the session's accessibility bus as it does when a screen reader runs.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    // The shim's pads, and the threads that are left when main() returns (for the checks at exit).
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PADSHIM_PATH " " THREADS_AT_EXIT_PATH));
    env.insert(QStringLiteral("THREADS_AT_EXIT"), threadsFile(log));
    env.insert(QStringLiteral("THREADS_AT_EXIT_PROGRAM"), QFileInfo(m_appProgram).fileName());
    env.insert(QStringLiteral("PADSHIM_PADS"), pads);
    env.insert(QStringLiteral("PADSHIM_LOG"), padLog);
    env.insert(QStringLiteral("PADBENCH_E2E_ACCOUNT_SERVICE"), m_service->baseAddress().toString());
    env.insert(QStringLiteral("PADBENCH_E2E_ACCOUNT_CA"), CertificateMaker::caPath(m_certificates.path()));
    // Leaks of the GL stack at exit are not ours; memory errors still end the app with an error.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
    QString error;
    if (!session.startProgram(m_appProgram, env, log, &error)) {
        qWarning().noquote() << error;
        return false;
    }
    if (session.window().size() != QSize(900, 800)) {
        qWarning() << "window" << session.window();
        return false;
    }
    // Software GL under a sanitizer on a busy machine: the first frame can take a while.
    return session.waitForWindow(painted, 90000);
}

void EndToEndCase::click(QPoint windowPoint) {
    m_session.click(m_session.window().topLeft() + windowPoint);
    m_session.park();
}

std::optional<AccessibleNode> EndToEndCase::find(const QList<AccessibleNode>& nodes, const QString& role,
                                                 const QRegularExpression& name) {
    for (const AccessibleNode& node : nodes)
        if (node.role == role && name.match(node.name).hasMatch())
            return node;
    return std::nullopt;
}

QRegularExpression EndToEndCase::exactly(const QString& name) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(name)));
}

std::optional<AccessibleNode> EndToEndCase::waitFor(const QString& role, const QRegularExpression& name,
                                                    int timeoutMs) const {
    std::optional<AccessibleNode> found;
    (void)QTest::qWaitFor([&] { return (found = find(tree(), role, name)).has_value(); }, timeoutMs);
    if (!found)
        qWarning().noquote() << "nothing showing is" << role << name.pattern();
    return found;
}

bool EndToEndCase::press(const QString& role, const QString& name, int timeoutMs) {
    std::optional<AccessibleNode> control = waitFor(role, name, timeoutMs);
    if (!control)
        return false;
    // A control that comes in with a drawer or a popup moves until its transition is over (a
    // click at where the tree had it a moment before can miss the window): it is pressed where two
    // reads of the tree in a row place it.
    (void)QTest::qWaitFor(
        [&] {
            const std::optional<AccessibleNode> again = find(tree(), role, exactly(name));
            const bool still = again && again->extents == control->extents;
            if (again)
                control = again;
            return still;
        },
        timeoutMs);
    if (control->extents.isEmpty())
        return false;
    m_session.click(control->extents.center());
    m_session.park();
    return true;
}

QStringList EndToEndCase::unnamedControls(const QList<AccessibleNode>& nodes) {
    QStringList unnamed;
    for (const AccessibleNode& node : nodes)
        if (node.depth > 0 && node.reachable() && node.name.trimmed().isEmpty())
            unnamed << QStringLiteral("%1 at %2,%3").arg(node.role).arg(node.extents.x()).arg(node.extents.y());
    return unnamed;
}

std::optional<AccessibleNode> EndToEndCase::focused() const {
    std::optional<AccessibleNode> deepest;
    for (const AccessibleNode& node : tree())
        if (node.has(AccessibleNode::Focused) && (!deepest || node.depth > deepest->depth))
            deepest = node;
    return deepest;
}

bool EndToEndCase::moveFocusTo(const QString& role, const QRegularExpression& name, const QString& key, int presses) {
    QStringList path;
    for (int i = 0; i <= presses; ++i) {
        const std::optional<AccessibleNode> now = focused();
        if (now && now->role == role && name.match(now->name).hasMatch())
            return true;
        path << (now ? now->describe() : QStringLiteral("nothing"));
        if (i == presses)
            break;
        m_session.pressKeys({key});
        // The focus moves with the event; the bridge tells it a moment later.
        (void)QTest::qWaitFor(
            [&] {
                const auto next = focused();
                return next && (!now || next->path != now->path);
            },
            3000);
    }
    qWarning().noquote() << "the focus never reached" << role << name.pattern() << "; it went" << path.join(u" → ");
    return false;
}

void EndToEndCase::saveTree(const QString& suffix) const {
    QFile file(artifact(suffix));
    if (file.open(QIODevice::WriteOnly))
        file.write(treeText(tree()).toUtf8());
}

QString EndToEndCase::console() const {
    QFile file(m_log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool EndToEndCase::waitForConsole(const QString& text, int timeoutMs) const {
    return QTest::qWaitFor([&] { return console().contains(text); }, timeoutMs);
}

QString EndToEndCase::threadsFile(const QString& log) {
    return QString(log).replace(QStringLiteral(".console.log"), QStringLiteral(".threads-at-exit.txt"));
}

std::optional<QStringList> EndToEndCase::threadsAtExit() const {
    QFile file(threadsFile(m_log));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

std::optional<QStringList> EndToEndCase::appThreadsAtExit() const {
    std::optional<QStringList> threads = threadsAtExit();
    if (!threads)
        return threads;
    // GLib's main-context and D-Bus threads, which live as long as the process once libsecret (the
    // keyring's client) has made a call, and its thread pool's idle workers; Qt's D-Bus thread (the
    // accessibility bus), which Qt's own exit-time clean-up ends.
    static const QRegularExpression libraries(QStringLiteral("^\\d+ (gmain|gdbus|pool.*|QDBusConnection)$"));
    threads->removeIf([](const QString& thread) { return libraries.match(thread).hasMatch(); });
    return threads;
}

QStringList EndToEndCase::padLog() const {
    QFile file(m_padLog);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

QList<qint64> EndToEndCase::samplers() {
    const QList<qint64> now = childProcesses(m_session.pid(), "stickprobe");
    for (qint64 pid : now)
        if (!m_samplers.contains(pid))
            m_samplers << pid;
    return now;
}

bool EndToEndCase::waitForSampler(int timeoutMs) {
    return QTest::qWaitFor([&] { return !samplers().isEmpty(); }, timeoutMs);
}

bool EndToEndCase::waitForNoSampler(int timeoutMs) {
    return QTest::qWaitFor([&] { return samplers().isEmpty(); }, timeoutMs);
}

bool EndToEndCase::runToEndAndExport(const QString& mode, QStringList* rows) {
    const QString before = figure(ui::rateFigure);
    if (!press(ui::begin) || !waitForConsole(QStringLiteral("Start subTask[%1]").arg(mode)) ||
        !waitForNotice([&] { return figure(ui::rateFigure) != before; }, 90000) || !waitForNoSampler() ||
        console().contains(QStringLiteral("Sampler run stopped"))) {
        qWarning("the %s run did not end by itself", qPrintable(mode));
        return false;
    }
    const QString exported = QDir(m_desktop).filePath(QStringLiteral("Korvan_pollrate_data.csv"));
    QFile::remove(exported);
    press(ui::saveData);
    QFile file(exported);
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(exported); }, 20000) || !file.open(QIODevice::ReadOnly)) {
        qWarning("no export at %s", qPrintable(exported));
        return false;
    }
    *rows = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    QFile::remove(exported);
    return true;
}

bool EndToEndCase::shows(const Control& control) const {
    return find(tree(), control.role, exactly(control.name)).has_value();
}

bool EndToEndCase::waitUntil(const std::function<bool()>& condition, int timeoutMs) const {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool EndToEndCase::onLoginPage() const {
    return find(tree(), QStringLiteral("page tab"), QRegularExpression(QStringLiteral("^(登录|Log in)$"))).has_value();
}

bool EndToEndCase::onTestScreen() const {
    return find(tree(), QStringLiteral("page tab"), QRegularExpression(QStringLiteral("^(手柄测试|Controller tests)$")))
        .has_value();
}

bool EndToEndCase::pageShown(const Control& nav) const {
    const std::optional<AccessibleNode> tab = find(tree(), nav.role, exactly(nav.name));
    return tab && tab->on();
}

QString EndToEndCase::announced(bool inBar) const {
    const QList<AccessibleNode> nodes = tree();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).role != QStringLiteral("notification"))
            continue;
        qsizetype parent = i - 1;
        while (parent > 0 && nodes.at(parent).depth >= nodes.at(i).depth)
            --parent;
        if ((nodes.at(parent).role == QStringLiteral("dialog")) == inBar)
            return nodes.at(i).name;
    }
    return {};
}

QString EndToEndCase::figure(const QString& label) const {
    const QString prefix = label + QStringLiteral(": ");
    for (const AccessibleNode& node : tree())
        if (node.role == QStringLiteral("label") && node.name.startsWith(prefix))
            return node.name.mid(prefix.size());
    return {};
}

QStringList EndToEndCase::rows() const {
    const QList<AccessibleNode> nodes = tree();
    QRect view(0, 0, 1 << 20, 1 << 20);
    for (const AccessibleNode& node : nodes)
        if (node.role == QStringLiteral("scroll bar") && node.extents.height() > 0)
            view = node.extents;
    QList<AccessibleNode> items;
    for (const AccessibleNode& node : nodes) {
        const int middle = node.extents.center().y();
        if (node.role == QStringLiteral("list item") && node.extents.width() > 0 && middle >= view.top() &&
            middle <= view.bottom())
            items << node;
    }
    std::sort(items.begin(), items.end(),
              [](const AccessibleNode& a, const AccessibleNode& b) { return a.extents.y() < b.extents.y(); });
    QStringList names;
    for (const AccessibleNode& item : items)
        names << item.name;
    return names;
}

bool EndToEndCase::rowsFilled() const {
    const QStringList now = rows();
    return std::any_of(now.begin(), now.end(), [](const QString& row) {
        return !row.endsWith(QStringLiteral("----")) && row.contains(QRegularExpression(QStringLiteral("[0-9]")));
    });
}

QStringList EndToEndCase::cards() const {
    QStringList names;
    for (const AccessibleNode& node : tree())
        // A card with a pad is a button; an empty slot only says so.
        if ((node.role == ui::button || node.role == QStringLiteral("label")) &&
            node.name.contains(QRegularExpression(QStringLiteral("^手柄[1-4], "))))
            names << node.name;
    return names;
}

bool EndToEndCase::themeListOpen() const {
    const QList<AccessibleNode> nodes = tree();
    const std::optional<AccessibleNode> box =
        find(nodes, QStringLiteral("combo box"), QRegularExpression(QStringLiteral("^(Theme|主题): ")));
    return box && std::any_of(nodes.begin(), nodes.end(), [&](const AccessibleNode& node) {
               return node.role == QStringLiteral("dialog") && node.extents.left() == box->extents.left() &&
                      node.extents.width() == box->extents.width();
           });
}

bool EndToEndCase::chooseLanguageAndTheme(int down) {
    if (!press(ui::menu) || !press(ui::languageSwitch))
        return false;
    const QRegularExpression themeBox(QStringLiteral("^Theme: "));
    const std::optional<AccessibleNode> before = waitFor(QStringLiteral("combo box"), themeBox);
    if (!before)
        return false;
    m_session.click(before->extents.center());
    // Down moves the highlight only in the open list; before it opens, each Down would choose the
    // next theme at once, and the list, opening late, would take the click meant for the drawer.
    if (!waitUntil([&] { return themeListOpen(); }, 10000)) {
        qWarning("the theme list did not open");
        return false;
    }
    for (int i = 0; i < down; ++i)
        m_session.pressKeys({QStringLiteral("Down")});
    m_session.pressKeys({QStringLiteral("Return")});
    if (!waitUntil(
            [&] {
                const std::optional<AccessibleNode> now = find(tree(), QStringLiteral("combo box"), themeBox);
                return now && now->name != before->name && !themeListOpen();
            },
            10000)) {
        qWarning("no other theme was chosen, or its list stayed open");
        return false;
    }
    // Beside the drawer, which comes in on the right, by the menu button.
    click(QPoint(200, 500));
    return waitUntil([&] { return !find(tree(), QStringLiteral("combo box"), themeBox); }, 10000);
}

bool EndToEndCase::reachTestScreen() {
    if (!waitUntil([&] { return onLoginPage() || onTestScreen(); }, 60000))
        return false;
    // A page that slides in takes no input yet, and a spinner may give way to the login page.
    settle();
    if (onTestScreen())
        return true;
    logIn();
    return waitUntil([&] { return onTestScreen(); }, 60000);
}

void EndToEndCase::logIn() {
    press(ui::phone);
    m_session.typeText(kPhone);
    const qsizetype before = m_service->requests().size();
    press(ui::sendCode);
    // The code comes by SMS once the service has been asked for it.
    if (!QTest::qWaitFor([&] { return m_service->requests().size() > before; }, 30000))
        qWarning("no request for an SMS code reached the service");
    press(ui::code);
    m_session.typeText(kCode);
    press(ui::logIn);
}

bool EndToEndCase::settle(int timeoutMs) {
    QImage last;
    return m_session.waitForWindow(
        [&](const QImage& w) {
            const bool still = w == last;
            last = w;
            return still;
        },
        timeoutMs);
}

bool EndToEndCase::waitForNotice(const std::function<bool()>& also, int timeoutMs) {
    bool seen = false;
    return waitUntil(
        [&] {
            seen = seen || noticeUp();
            return seen && (!also || also());
        },
        timeoutMs);
}

void EndToEndCase::openPacePage() {
    openPage(ui::navPace, false);
    waitUntil([&] { return noticeUp(); }, 10000);
    dismissNotice();
}

bool EndToEndCase::openPage(const Control& nav, bool closeNotice) {
    if (!press(nav) || !waitUntil([&] { return pageShown(nav); }))
        return false;
    if (closeNotice)
        dismissNotice();
    return true;
}

void EndToEndCase::dismissNotice() {
    const QList<AccessibleNode> nodes = tree();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).role != QStringLiteral("notification") || nodes.at(i).name != notice())
            continue;
        // Its close button is among the objects below it.
        for (qsizetype j = i + 1; j < nodes.size() && nodes.at(j).depth > nodes.at(i).depth; ++j) {
            if (nodes.at(j).role == ui::close.role && nodes.at(j).name == ui::close.name) {
                m_session.click(nodes.at(j).extents.center());
                m_session.park();
                waitUntil([&] { return !noticeUp(); }, 10000);
                return;
            }
        }
    }
}

void EndToEndCase::initTestCase() {
    // A folder of this program's own: the end-to-end programs run side by side.
    m_artifacts = QDir(QStringLiteral(ARTIFACT_DIR)).filePath(QCoreApplication::applicationName());
    QDir(m_artifacts).removeRecursively();
    QVERIFY(QDir().mkpath(m_artifacts));
    qInfo().noquote() << "artefacts of failing steps:" << m_artifacts;

    QString error;
    QVERIFY2(m_session.start(&error), qPrintable(error));
    QVERIFY2(m_tree.connect(&error), qPrintable(error));
    QVERIFY2(CertificateMaker::make(m_certificates.path(), {QStringLiteral("127.0.0.1")}, &error), qPrintable(error));
    m_service = std::make_unique<FakeAccountService>();
    QVERIFY(m_service->start(m_certificates.path()));
    m_service->setReply(QStringLiteral("v1/sms/send"), 200, "{}");
    m_service->setReply(QStringLiteral("v1/user/loginAndRegisterByPhone"), 200, R"({"data":{"token":"e2e-token-1"}})");
    m_service->setReply(QStringLiteral("v1/user/getUserinfo"), 200, userRecord().toUtf8());

    // with-keyring gave this test a home of its own: the pace export goes to its desktop.
    m_desktop = QDir::home().filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(m_desktop));
}

void EndToEndCase::init() {
    m_step = QStringLiteral("start");
    m_stepNumber = 0;
    m_appProgram = QStringLiteral(PADBENCH_E2E_PATH);
}

void EndToEndCase::cleanup() {
    if (!QTest::currentTestFailed() && qEnvironmentVariableIsSet("PADBENCH_E2E_EVERY_STEP"))
        m_session.saveScreenshot(artifact(QStringLiteral("-done.png")));
    if (QTest::currentTestFailed()) {
        const QString shot = artifact(QStringLiteral(".png"));
        if (m_session.saveScreenshot(shot))
            qWarning().noquote() << "screenshot of the failing step:" << shot;
        if (m_session.program())
            saveTree(QStringLiteral(".tree.txt"));
        qWarning().noquote() << "the app's console:" << m_log;
        // Its last lines too: a CI machine's artefacts go with it.
        QFile log(m_log);
        if (log.open(QIODevice::ReadOnly))
            qWarning().noquote() << "the end of the app's console:\n" + QString::fromUtf8(log.readAll().right(3000));
    }
    m_session.stopProgram();
}

// A new user's whole way: first start, login with a code, the still pads named, a report-rate
