// padbench end to end, as a user meets it: the real app (app/main.cpp and all its screens, its
// account client pointed at a fake HTTPS service) on a private Xvfb screen, with a throw-away
// keyring (this test runs inside tests/support/with-keyring), the shim's virtual pads and the real
// sampler. It finds its controls and reads its texts and figures as a screen reader does, by role
// and name in its accessibility tree (AT-SPI), and drives them with real pointer and keyboard
// events; screenshots serve where a picture is the point (colours, bars, the first frame). What it
// did is read from its console, the fake service, the files it wrote and its processes.
//
// Every step is named; a failing step leaves a screenshot and the app's console in ARTIFACT_DIR.
#include "accessibility_tree.h"
#include "certificate_maker.h"
#include "desktop_session.h"
#include "fake_account_service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <functional>
#include <optional>

namespace {

// A control as a screen reader finds it in the app's accessibility tree: its role and its name, in
// Chinese (the language of a first start).
struct Control {
    QString role;
    QString name;
};
namespace ui {
const QString button = QStringLiteral("push button");
// Login page.
const Control phone{QStringLiteral("text"), QStringLiteral("手机号")};
const Control code{QStringLiteral("text"), QStringLiteral("验证码")};
const Control sendCode{button, QStringLiteral("发送验证码")};
const Control logIn{button, QStringLiteral("登录")};
// The test screen's frame.
const Control menu{button, QStringLiteral("菜单")};
const Control navPollrate{button, QStringLiteral("回报率测试")};
const Control navRumble{button, QStringLiteral("震动测试")};
const Control navPace{button, QStringLiteral("分辨率测试")};
const Control navStick{button, QStringLiteral("摇杆检测")};
const Control navButtons{button, QStringLiteral("按键检测")};
// The report-rate and pace pages.
const Control begin{button, QStringLiteral("开始")};
const Control reset{button, QStringLiteral("重置")};
const Control samples500{button, QStringLiteral("500")};
const Control samples3000{button, QStringLiteral("3000")};
const QString rateFigure = QStringLiteral("平均回报率"); // the report-rate page's result
// Notice actions.
const Control saveData{button, QStringLiteral("保存数据")};
const Control retry{button, QStringLiteral("重试")};
const Control close{button, QStringLiteral("关闭")};
// Stick check page: Begin of each stick's centre and range measurement.
const Control leftCentreBegin{button, QStringLiteral("开始, 左摇杆, 回中（漂移）")};
const Control rightCentreBegin{button, QStringLiteral("开始, 右摇杆, 回中（漂移）")};
const Control leftRangeBegin{button, QStringLiteral("开始, 左摇杆, 行程与圆度")};
// Drawer.
const Control languageSwitch{QStringLiteral("check box"), QStringLiteral("中文")};
const Control exitRow{QStringLiteral("list item"), QStringLiteral("退出应用")};
const Control historyRow{QStringLiteral("list item"), QStringLiteral("记录")};
} // namespace ui

// Places in the window (900 x 800), kept where a picture is the point.
namespace at {
// The title strip takes the theme's primary colour; the empty page left of everything its surface.
constexpr QPoint titleStrip{300, 20};
constexpr QPoint pageMargin{5, 650};
// Rumble page: the two trigger bars, 350 high, filled from the bottom.
constexpr int leftBarX = 222;
constexpr int rightBarX = 622;
constexpr int barTop = 281;
constexpr int barBottom = 629;
} // namespace at

const QString kPhone = QStringLiteral("13800138000");
const QString kCode = QStringLiteral("246810");
const QString kStillPads = QStringLiteral("Korvan Pad,Xbox Wireless Controller");
const QString kKernelMapping =
    QStringLiteral(",Kernel Pad,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,a:b0,b:b1,");

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}
bool same(QRgb a, QRgb b) {
    return distance(a, b) <= 12;
}
QRgb pixel(const QImage& image, QPoint p) {
    return image.pixel(p);
}
int luminance(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}
// Painted at all: an unpainted window is black.
bool painted(const QImage& window) {
    return luminance(pixel(window, {450, 400})) > 40 || luminance(pixel(window, at::pageMargin)) > 40;
}
// How far the trigger bar at column x is filled, in pixels (the fill is the bar's darker colour).
int barFill(const QImage& window, int x) {
    const QRgb track = pixel(window, {x, at::barTop + 2});
    int filled = 0;
    for (int y = at::barBottom; y > at::barTop; --y) {
        if (luminance(pixel(window, {x, y})) + 40 < luminance(track))
            ++filled;
    }
    return filled;
}

// The local addresses, as /proc/net/tcp and tcp6 write them (127.0.0.1 is "0100007F"), of the
// sockets that listen on TCP port `port`.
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

// Whether process `pid` has ended: gone from /proc, or a zombie that nobody has reaped yet.
bool ended(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

QString userRecord() {
    return QStringLiteral(
        R"({"status":0,"errorcode":0,"data":{"id":7,"phone":"13800138000","account":"a",)"
        R"("info":{"username":"u","gender":0,"avatar":"","birthday":"","coin":42,"exp":0,)"
        R"("level":1,"draw_lottery_counts":0,"count_follow":"0","count_fans":"0",)"
        R"("description":"","games":"","address":""},"auth":{"username_style":"",)"
        R"("avatar_pendant":"","status_symbol":"","bgimg":""},"foruminfo":{"count":0,"hot_count":"0"}}})");
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    DesktopSession m_session;
    AccessibilityTree m_tree;
    QTemporaryDir m_certificates;
    std::unique_ptr<FakeAccountService> m_service;
    QString m_artifacts;
    QString m_desktop;
    QString m_step;
    int m_stepNumber = 0;
    QString m_log;    // the app's console
    QString m_padLog; // the virtual pads' log
    QList<qint64> m_samplers;
    QString m_appProgram; // the app that startApp starts: padbench-e2e unless a function says otherwise

    // Names the step that follows: a failure from here on leaves its screenshot under this name.
    void step(const QString& what) {
        // With PADBENCH_E2E_EVERY_STEP set, the screen as each step ends goes to the artefacts too.
        if (m_stepNumber > 0 && qEnvironmentVariableIsSet("PADBENCH_E2E_EVERY_STEP"))
            m_session.saveScreenshot(artifact(QStringLiteral("-done.png")));
        m_step = what;
        ++m_stepNumber;
        qInfo().noquote() << "step" << m_stepNumber << what;
    }

    QString artifact(const QString& suffix) const {
        QString slug = QStringLiteral("%1-%2-%3")
                           .arg(QString::fromLatin1(QTest::currentTestFunction()))
                           .arg(m_stepNumber, 2, 10, QLatin1Char('0'))
                           .arg(m_step);
        if (QTest::currentDataTag())
            slug.insert(slug.indexOf(u'-'), QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()));
        slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
        return QDir(m_artifacts).filePath(slug + suffix);
    }

    // Starts padbench with `pads` (the shim's PADSHIM_PADS) and more environment, and waits for
    // its first painted frame.
    // Every start but those with `keepPreferences` begins as a first start in a Chinese system:
    // no stored language or theme, LANG zh_CN.
    bool startApp(const QString& pads, QMap<QString, QString> env = {}, bool keepPreferences = false) {
        if (!keepPreferences) {
            QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                  QStringLiteral("padbench"));
            preferences.remove(QStringLiteral("language"));
            preferences.remove(QStringLiteral("theme"));
            preferences.sync();
        }
        for (const char* variable : {"LC_ALL", "LC_MESSAGES"})
            env.insert(QString::fromLatin1(variable), env.value(QString::fromLatin1(variable)));
        if (!env.contains(QStringLiteral("LANG")))
            env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
        const QString name =
            QString::fromLatin1(QTest::currentTestFunction()) +
            (QTest::currentDataTag() ? QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag()) : QString());
        m_log = QDir(m_artifacts).filePath(QString(name).replace(u' ', u'_') + QStringLiteral(".console.log"));
        m_padLog = QDir(m_artifacts).filePath(QString(name).replace(u' ', u'_') + QStringLiteral(".pads.log"));
        QFile::remove(m_log);
        QFile::remove(m_padLog);
        m_samplers.clear();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The app joins the session's accessibility bus as it does when a screen reader runs.
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PADSHIM_PATH));
        env.insert(QStringLiteral("PADSHIM_PADS"), pads);
        env.insert(QStringLiteral("PADSHIM_LOG"), m_padLog);
        env.insert(QStringLiteral("PADBENCH_E2E_ACCOUNT_SERVICE"), m_service->baseAddress().toString());
        env.insert(QStringLiteral("PADBENCH_E2E_ACCOUNT_CA"), CertificateMaker::caPath(m_certificates.path()));
        // Leaks of the GL stack at exit are not ours; memory errors still end the app with an error.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        QString error;
        if (!m_session.startProgram(m_appProgram, env, m_log, &error)) {
            qWarning().noquote() << error;
            return false;
        }
        if (m_session.window().size() != QSize(900, 800)) {
            qWarning() << "window" << m_session.window();
            return false;
        }
        // Software GL under a sanitizer on a busy machine: the first frame can take a while.
        return m_session.waitForWindow(painted, 90000);
    }

    void click(QPoint windowPoint) {
        m_session.click(m_session.window().topLeft() + windowPoint);
        m_session.park();
    }

    [[nodiscard]] QImage window() const { return m_session.windowImage(); }

    // The app's accessibility tree as a screen reader reads it now (what is showing).
    [[nodiscard]] QList<AccessibleNode> tree() const { return m_tree.snapshot(m_session.pid()); }
    // The first showing object with `role` whose name is `name` (or matches it, for a pattern).
    static std::optional<AccessibleNode> find(const QList<AccessibleNode>& nodes, const QString& role,
                                              const QRegularExpression& name) {
        for (const AccessibleNode& node : nodes)
            if (node.role == role && name.match(node.name).hasMatch())
                return node;
        return std::nullopt;
    }
    static QRegularExpression exactly(const QString& name) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(name)));
    }
    // Waits for an object with `role` and `name` to show; nullopt when the time runs out.
    std::optional<AccessibleNode> waitFor(const QString& role, const QRegularExpression& name,
                                          int timeoutMs = 30000) const {
        std::optional<AccessibleNode> found;
        (void)QTest::qWaitFor([&] { return (found = find(tree(), role, name)).has_value(); }, timeoutMs);
        if (!found)
            qWarning().noquote() << "nothing showing is" << role << name.pattern();
        return found;
    }
    std::optional<AccessibleNode> waitFor(const QString& role, const QString& name, int timeoutMs = 30000) const {
        return waitFor(role, exactly(name), timeoutMs);
    }
    // Clicks the middle of the control with `role` and `name`, found in the tree as a screen
    // reader finds it: a real pointer click, as a user's.
    bool press(const QString& role, const QString& name, int timeoutMs = 30000) {
        const std::optional<AccessibleNode> control = waitFor(role, name, timeoutMs);
        if (!control || control->extents.isEmpty())
            return false;
        m_session.click(control->extents.center());
        m_session.park();
        return true;
    }
    // The controls the keyboard can reach that have no name: a screen reader says only their role.
    static QStringList unnamedControls(const QList<AccessibleNode>& nodes) {
        QStringList unnamed;
        for (const AccessibleNode& node : nodes)
            if (node.depth > 0 && node.reachable() && node.name.trimmed().isEmpty())
                unnamed << QStringLiteral("%1 at %2,%3").arg(node.role).arg(node.extents.x()).arg(node.extents.y());
        return unnamed;
    }
    // The control that has the keyboard focus (the deepest focused object), if any.
    [[nodiscard]] std::optional<AccessibleNode> focused() const {
        std::optional<AccessibleNode> deepest;
        for (const AccessibleNode& node : tree())
            if (node.has(AccessibleNode::Focused) && (!deepest || node.depth > deepest->depth))
                deepest = node;
        return deepest;
    }
    // Presses `key` until the focused control has `role` and `name` (`presses` at most); Tab and
    // Shift+Tab as a user does, reading where the focus went after each.
    bool moveFocusTo(const QString& role, const QRegularExpression& name, const QString& key = QStringLiteral("Tab"),
                     int presses = 40) {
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
            (void)QTest::qWaitFor([&] { const auto next = focused(); return next && (!now || next->path != now->path); },
                                  3000);
        }
        qWarning().noquote() << "the focus never reached" << role << name.pattern() << "; it went" << path.join(u" → ");
        return false;
    }
    bool moveFocusTo(const QString& role, const QString& name, const QString& key = QStringLiteral("Tab")) {
        return moveFocusTo(role, exactly(name), key);
    }
    // Keeps the tree as text among the artefacts.
    void saveTree(const QString& suffix) const {
        QFile file(artifact(suffix));
        if (file.open(QIODevice::WriteOnly))
            file.write(treeText(tree()).toUtf8());
    }

    [[nodiscard]] QString console() const {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool waitForConsole(const QString& text, int timeoutMs = 30000) const {
        return QTest::qWaitFor([&] { return console().contains(text); }, timeoutMs);
    }
    [[nodiscard]] QStringList padLog() const {
        QFile file(m_padLog);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    // The app's running samplers; every one seen is remembered for the check at exit.
    QList<qint64> samplers() {
        const QList<qint64> now = childProcesses(m_session.pid(), "stickprobe");
        for (qint64 pid : now)
            if (!m_samplers.contains(pid))
                m_samplers << pid;
        return now;
    }
    bool waitForSampler(int timeoutMs = 30000) {
        return QTest::qWaitFor([&] { return !samplers().isEmpty(); }, timeoutMs);
    }
    bool waitForNoSampler(int timeoutMs = 30000) {
        return QTest::qWaitFor([&] { return samplers().isEmpty(); }, timeoutMs);
    }

    // Begin on the report-rate page: the sampler starts in `mode`, the run ends by itself (the rate
    // figure changes, the notice comes, no sampler is left, nothing stopped it); then Save Data and
    // the exported CSV's lines (header first), the file removed again.
    bool runToEndAndExport(const QString& mode, QStringList* rows) {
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

    bool press(const Control& control, int timeoutMs = 30000) { return press(control.role, control.name, timeoutMs); }
    [[nodiscard]] bool shows(const Control& control) const {
        return find(tree(), control.role, exactly(control.name)).has_value();
    }
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) const {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    // Which page shows: the login page or the test screen, named as pages in either language.
    [[nodiscard]] bool onLoginPage() const {
        return find(tree(), QStringLiteral("page tab"), QRegularExpression(QStringLiteral("^(登录|Log in)$"))).has_value();
    }
    [[nodiscard]] bool onTestScreen() const {
        return find(tree(), QStringLiteral("page tab"), QRegularExpression(QStringLiteral("^(手柄测试|Controller tests)$")))
            .has_value();
    }
    // Whether the navigation button `nav` is the one selected: its page shows.
    [[nodiscard]] bool pageShown(const Control& nav) const {
        const std::optional<AccessibleNode> tab = find(tree(), nav.role, exactly(nav.name));
        return tab && tab->on();
    }
    // The text of a notification that shows (what a screen reader announces as it comes up): the
    // notice bar's (in a popup of its own at the window's foot) or, with `inBar` false, one over a
    // page (the instruction to move a still pad); empty when none is up.
    [[nodiscard]] QString announced(bool inBar = true) const {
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
    [[nodiscard]] QString notice() const { return announced(true); }
    [[nodiscard]] bool noticeUp() const { return !notice().isEmpty(); }
    [[nodiscard]] QString stillPadInstruction() const { return announced(false); }
    // What the figure labelled `label` reads ("----" before a run), empty when it is not showing.
    [[nodiscard]] QString figure(const QString& label) const {
        const QString prefix = label + QStringLiteral(": ");
        for (const AccessibleNode& node : tree())
            if (node.role == QStringLiteral("label") && node.name.startsWith(prefix))
                return node.name.mid(prefix.size());
        return {};
    }
    // The rows in view of the list that shows (report intervals or pace values), each as it is
    // read, in their order on the screen. The list keeps a few rows ready beyond its edges: the
    // rows in view are those beside its scroll bar.
    [[nodiscard]] QStringList rows() const {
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
    // Rows with a measured value (an empty list reads "1: ----" and so on).
    [[nodiscard]] bool rowsFilled() const {
        const QStringList now = rows();
        return std::any_of(now.begin(), now.end(), [](const QString& row) {
            return !row.endsWith(QStringLiteral("----")) && row.contains(QRegularExpression(QStringLiteral("[0-9]")));
        });
    }
    // The controller cards, as read: "手柄1, Korvan Pad, 测试中".
    [[nodiscard]] QStringList cards() const {
        QStringList names;
        for (const AccessibleNode& node : tree())
            if (node.role == ui::button && node.name.contains(QRegularExpression(QStringLiteral("^手柄[1-4], "))))
                names << node.name;
        return names;
    }

    // In the drawer, with the pointer: English, then the theme `down` places below the current one
    // in the theme box; the drawer closed by a click beside it.
    void chooseLanguageAndTheme(int down) {
        press(ui::menu);
        press(ui::languageSwitch);
        const QRegularExpression themeBox(QStringLiteral("^Theme: "));
        const std::optional<AccessibleNode> before = waitFor(QStringLiteral("combo box"), themeBox);
        if (!before)
            return;
        m_session.click(before->extents.center());
        QTest::qWait(1000);
        for (int i = 0; i < down; ++i)
            m_session.pressKeys({QStringLiteral("Down")});
        m_session.pressKeys({QStringLiteral("Return")});
        waitUntil([&] {
            const std::optional<AccessibleNode> now = find(tree(), QStringLiteral("combo box"), themeBox);
            return now && now->name != before->name;
        }, 10000);
        click(QPoint(700, 500));
        waitUntil([&] { return !find(tree(), QStringLiteral("combo box"), themeBox); }, 10000);
    }

    // A first start, or one whose stored login is gone, shows the login page: a code login with
    // the fake service leads to the test screen.
    bool reachTestScreen() {
        if (!waitUntil([&] { return onLoginPage() || onTestScreen(); }, 60000))
            return false;
        // A page that slides in takes no input yet, and a spinner may give way to the login page.
        settle();
        if (onTestScreen())
            return true;
        logIn();
        return waitUntil([&] { return onTestScreen(); }, 60000);
    }
    void logIn() {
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
    // Waits until the window shows the same picture twice in a row (a page that slides in, as the
    // login page does, takes no clicks meanwhile).
    bool settle(int timeoutMs = 20000) {
        QImage last;
        return m_session.waitForWindow(
            [&](const QImage& w) {
                const bool still = w == last;
                last = w;
                return still;
            },
            timeoutMs);
    }
    // Waits until a notice bar has come up (it may have gone again: notices of the usual kind
    // leave after a few seconds) and `also` holds.
    bool waitForNotice(const std::function<bool()>& also = {}, int timeoutMs = 60000) {
        bool seen = false;
        return waitUntil(
            [&] {
                seen = seen || noticeUp();
                return seen && (!also || also());
            },
            timeoutMs);
    }
    // Opens the pace page; its tip goes up after the first frame and is closed, since the notice
    // bar may cover the page's Begin.
    void openPacePage() {
        openPage(ui::navPace, false);
        waitUntil([&] { return noticeUp(); }, 10000);
        dismissNotice();
    }
    // Opens the page of navigation button `nav` and waits for it to be selected; the notice that
    // a page may bring up on its first frame is closed if `closeNotice`.
    bool openPage(const Control& nav, bool closeNotice = true) {
        if (!press(nav) || !waitUntil([&] { return pageShown(nav); }))
            return false;
        if (closeNotice)
            dismissNotice();
        return true;
    }
    // Takes down the notice that is showing, if any (it may cover the pace page's Begin).
    void dismissNotice() {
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

private slots:
    void initTestCase() {
        m_artifacts = QStringLiteral(ARTIFACT_DIR);
        QDir(m_artifacts).removeRecursively();
        QVERIFY(QDir().mkpath(m_artifacts));
        qInfo().noquote() << "artefacts of failing steps:" << m_artifacts;

        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        QVERIFY2(m_tree.connect(&error), qPrintable(error));
        QVERIFY2(CertificateMaker::make(m_certificates.path(), {QStringLiteral("127.0.0.1")}, &error),
                 qPrintable(error));
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->start(m_certificates.path()));
        m_service->setReply(QStringLiteral("v1/sms/send"), 200, "{}");
        m_service->setReply(QStringLiteral("v1/user/loginAndRegisterByPhone"), 200,
                            R"({"data":{"token":"e2e-token-1"}})");
        m_service->setReply(QStringLiteral("v1/user/getUserinfo"), 200, userRecord().toUtf8());

        // with-keyring gave this test a home of its own: the pace export goes to its desktop.
        m_desktop = QDir::home().filePath(QStringLiteral("Desktop"));
        QVERIFY(QDir().mkpath(m_desktop));
    }

    void init() {
        m_step = QStringLiteral("start");
        m_stepNumber = 0;
        m_appProgram = QStringLiteral(PADBENCH_E2E_PATH);
    }

    void cleanup() {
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
    // run to the end, a pace run and its file, language and theme, and the drawer's exit.
    void firstStartToExit() {
        step(QStringLiteral("first start shows the login page"));
        // The pads sit still in the app; only in the sampler does the first one move its left stick.
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(waitUntil([&] { return onLoginPage(); }, 60000));
        QVERIFY(settle());

        step(QStringLiteral("login with an SMS code"));
        logIn();
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QStringList paths;
        for (const HttpRequest& request : m_service->requests())
            paths << request.path;
        QCOMPARE(paths, (QStringList{"v1/sms/send", "v1/user/loginAndRegisterByPhone", "v1/user/getUserinfo"}));
        const QJsonObject login = QJsonDocument::fromJson(m_service->requests().at(1).body).object();
        QCOMPARE(login.value("phone").toString(), kPhone);
        QCOMPARE(login.value("code").toString(), kCode);

        step(QStringLiteral("the still pads are named"));
        // The first is under test; slots 3 and 4 are empty.
        QVERIFY(waitUntil([&] {
            return cards() == QStringList{QStringLiteral("手柄1, Korvan Pad, 测试中"),
                                          QStringLiteral("手柄2, Xbox Wireless Controller"),
                                          QStringLiteral("手柄3, 暂未接入"), QStringLiteral("手柄4, 暂未接入")};
        }));

        step(QStringLiteral("a report-rate run to the end"));
        QCOMPARE(figure(ui::rateFigure), QStringLiteral("----"));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[duration]")));
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(!console().contains(QStringLiteral("Deal pollRateListData err")));
        QVERIFY(rowsFilled());

        step(QStringLiteral("a pace run of 500 samples and its file on the desktop"));
        openPacePage();
        QVERIFY(pageShown(ui::navPace));
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        // The completion notice carries the Save Data action at its right end, for a few seconds.
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        const QString exported = QDir(m_desktop).filePath(QStringLiteral("Korvan_pace_data.txt"));
        QFile::remove(exported);
        QVERIFY(press(ui::saveData));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(exported); }, 20000));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.size(), 500 + 4 + 1);
        QCOMPARE(lines.first(), QStringLiteral("index,value,pace,speed"));

        step(QStringLiteral("English and the dark theme"));
        chooseLanguageAndTheme(1);
        QVERIFY(m_session.waitForWindow([](const QImage& w) { return luminance(pixel(w, at::pageMargin)) < 80; }));

        step(QStringLiteral("the drawer's exit ends the app with exit code 0 and no sampler left"));
        samplers();
        QVERIFY(press(ui::button, QStringLiteral("Menu")));
        QVERIFY(press(QStringLiteral("list item"), QStringLiteral("Exit app")));
        const std::optional<int> code = m_session.waitForExit(30000);
        QVERIFY(code.has_value());
        QCOMPARE(*code, 0);
        for (qint64 pid : m_samplers)
            QVERIFY2(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), "a sampler outlived the app");
    }

    // A user without a mouse: logs in, runs a report-rate test, opens its distribution and closes
    // it with Escape, switches language and theme in the drawer, all with the keyboard. On every
    // page, in both languages, a screen reader finds a name for each control it can reach.
    void keyboardAlone() {
        step(QStringLiteral("the login page names its controls"));
        {
            // A login of an earlier function, made long ago: expired, and removed by the app.
            QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                  QStringLiteral("padbench"));
            preferences.setValue(QStringLiteral("loginTime"), QStringLiteral("2000-01-01T00:00:00.000"));
        }
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(waitFor(QStringLiteral("page tab"), QStringLiteral("登录"), 60000));
        QVERIFY(settle());
        QCOMPARE(unnamedControls(tree()), QStringList());
        saveTree(QStringLiteral(".tree.txt"));

        step(QStringLiteral("log in with the keyboard alone"));
        QVERIFY(moveFocusTo(QStringLiteral("text"), QStringLiteral("手机号")));
        m_session.typeText(kPhone);
        QVERIFY(moveFocusTo(QStringLiteral("push button"), QStringLiteral("发送验证码")));
        const qsizetype before = m_service->requests().size();
        m_session.pressKeys({QStringLiteral("space")});
        QVERIFY(QTest::qWaitFor([&] { return m_service->requests().size() > before; }, 30000));
        QVERIFY(moveFocusTo(QStringLiteral("text"), QStringLiteral("验证码")));
        m_session.typeText(kCode);
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(waitFor(QStringLiteral("page tab"), QStringLiteral("手柄测试"), 60000));

        const auto everyPageNamed = [&](const QStringList& pages) {
            for (const QString& page : pages) {
                if (!moveFocusTo(QStringLiteral("push button"), page))
                    return false;
                m_session.pressKeys({QStringLiteral("space")});
                const auto shown = waitFor(QStringLiteral("push button"), page);
                if (!shown || !QTest::qWaitFor([&] {
                        const auto tab = find(tree(), QStringLiteral("push button"), exactly(page));
                        return tab && tab->on();
                    }, 20000))
                    return false;
                settle();
                saveTree(QStringLiteral("-") + QString::number(pages.indexOf(page)) + QStringLiteral(".tree.txt"));
                const QStringList unnamed = unnamedControls(tree());
                if (!unnamed.isEmpty()) {
                    qWarning().noquote() << page << "has controls without a name:" << unnamed;
                    return false;
                }
            }
            return true;
        };
        step(QStringLiteral("every page names its controls, in Chinese"));
        QVERIFY(everyPageNamed({QStringLiteral("震动测试"), QStringLiteral("分辨率测试"), QStringLiteral("摇杆检测"),
                                QStringLiteral("按键检测"), QStringLiteral("回报率测试")}));

        step(QStringLiteral("a report-rate run from the keyboard"));
        QVERIFY(moveFocusTo(QStringLiteral("push button"), QStringLiteral("开始")));
        m_session.pressKeys({QStringLiteral("space")});
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[duration]")));
        // The figure is read as the screen shows it, its unit with it.
        const auto rate = waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^平均回报率: [0-9.]+ Hz$")),
                                  90000);
        QVERIFY(rate);
        QVERIFY(waitForNoSampler());

        step(QStringLiteral("the distribution view opens from the keyboard and Escape closes it"));
        QVERIFY(moveFocusTo(QStringLiteral("push button"), QStringLiteral("查看分布")));
        m_session.pressKeys({QStringLiteral("Return")});
        // The view's figures read as it shows them.
        QVERIFY(waitFor(QStringLiteral("push button"), QStringLiteral("返回")));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^中位回报率: [0-9.]+ Hz$"))));
        QVERIFY(waitFor(QStringLiteral("chart"), QRegularExpression(QStringLiteral("^间隔分布, 中位数 [0-9.]+ ms, "))));
        saveTree(QStringLiteral("-view.tree.txt"));
        QCOMPARE(unnamedControls(tree()), QStringList());
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(QTest::qWaitFor([&] { return !find(tree(), QStringLiteral("push button"), exactly(QStringLiteral("返回"))); },
                                20000));
        // The focus is back on the button that opened the view.
        QVERIFY(QTest::qWaitFor([&] {
            const auto now = focused();
            return now && now->name == QStringLiteral("查看分布");
        }, 10000));

        step(QStringLiteral("language and theme from the drawer, by keyboard"));
        QVERIFY(moveFocusTo(QStringLiteral("push button"), QStringLiteral("菜单")));
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(waitFor(QStringLiteral("check box"), QStringLiteral("中文")));
        saveTree(QStringLiteral(".tree.txt"));
        QCOMPARE(unnamedControls(tree()), QStringList());
        QVERIFY(moveFocusTo(QStringLiteral("check box"), QStringLiteral("中文")));
        m_session.pressKeys({QStringLiteral("space")});
        QVERIFY(waitFor(QStringLiteral("check box"), QStringLiteral("Chinese")));
        const auto theme = waitFor(QStringLiteral("combo box"), QRegularExpression(QStringLiteral("^Theme: ")));
        QVERIFY(theme);
        QVERIFY(moveFocusTo(QStringLiteral("combo box"), theme->name));
        m_session.pressKeys({QStringLiteral("space")});
        QTest::qWait(500);
        m_session.pressKeys({QStringLiteral("Down"), QStringLiteral("Return")});
        QVERIFY(QTest::qWaitFor([&] {
            const auto now = find(tree(), QStringLiteral("combo box"), QRegularExpression(QStringLiteral("^Theme: ")));
            return now && now->name != theme->name;
        }, 10000));
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(QTest::qWaitFor([&] { return !find(tree(), QStringLiteral("check box"), exactly(QStringLiteral("Chinese"))); },
                                10000));
        {
            QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                  QStringLiteral("padbench"));
            QVERIFY(QTest::qWaitFor([&] { preferences.sync(); return preferences.value(QStringLiteral("language")).toString() == QStringLiteral("en"); }, 10000));
            QVERIFY(!preferences.value(QStringLiteral("theme")).toString().isEmpty());
        }

        step(QStringLiteral("every page names its controls, in English"));
        QVERIFY(waitFor(QStringLiteral("page tab"), QStringLiteral("Controller tests")));
        QVERIFY(everyPageNamed({QStringLiteral("Rumble test"), QStringLiteral("Stick check"),
                                QStringLiteral("Button check"), QStringLiteral("Report-rate test"),
                                QStringLiteral("Resolution test")}));

        step(QStringLiteral("the large pace chart and the history name theirs; Escape closes both"));
        QVERIFY(moveFocusTo(ui::button, QStringLiteral("View value distribution")));
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(waitFor(ui::button, QStringLiteral("Back")));
        saveTree(QStringLiteral("-chart.tree.txt"));
        QCOMPARE(unnamedControls(tree()), QStringList());
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->name == QStringLiteral("View value distribution");
        }, 10000));
        QVERIFY(moveFocusTo(ui::button, QStringLiteral("Menu")));
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(moveFocusTo(QStringLiteral("list item"), QStringLiteral("History")));
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(waitFor(ui::button, QStringLiteral("Compare")));
        // The view has the keyboard, not the menu button under it.
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->name != QStringLiteral("Menu") && now->role != QStringLiteral("page tab");
        }, 10000));
        saveTree(QStringLiteral("-history.tree.txt"));
        QCOMPARE(unnamedControls(tree()), QStringList());
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] { return !shows({ui::button, QStringLiteral("Compare")}); }, 10000));
    }

    // A run that cannot start says why, on both test pages, and leaves no sampler running.
    void runThatCannotStart_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("samplerSays");
        QTest::addColumn<bool>("listed");
        QTest::newRow("no controller") << QString() << "noController, exit code 2"
                                       << "stickprobe: No game controller: no device is connected" << false;
        QTest::newRow("not a game controller") << "Plain Stick:joy"
                                               << "notGameController, exit code 3"
                                               << "stickprobe: Not a game controller: Plain Stick" << true;
    }
    void runThatCannotStart() {
        QFETCH(QString, pads);
        QFETCH(QString, reason);
        QFETCH(QString, samplerSays);
        QFETCH(bool, listed);

        step(QStringLiteral("the controller list"));
        QVERIFY(startApp(pads));
        QVERIFY(reachTestScreen());
        // A listed device is the pad under test.
        QVERIFY(waitUntil([&] {
            const QStringList now = cards();
            return now.size() == 4 && now.at(1) == QStringLiteral("手柄2, 暂未接入") &&
                   now.at(0).startsWith(listed ? QStringLiteral("手柄1, Plain Stick, ") : QStringLiteral("手柄1, 暂未接入"));
        }));

        step(QStringLiteral("Begin on the report-rate page"));
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Sampler run stopped after 0 of 1000 samples (") + reason + u')'));
        QVERIFY(console().contains(samplerSays));
        QVERIFY(waitForNotice());
        // The button reads Begin again.
        QVERIFY(waitUntil([&] { return shows(ui::begin); }));
        QVERIFY(samplers().isEmpty());

        step(QStringLiteral("Begin on the pace page"));
        openPacePage();
        QVERIFY(pageShown(ui::navPace));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Sampler run stopped after 0 of 1001 samples (") + reason + u')'));
        QVERIFY(waitForNotice());
        dismissNotice();
        QVERIFY(waitUntil([&] { return shows(ui::begin); }));
        QVERIFY(samplers().isEmpty());
    }

    // A sampler killed mid-run: the page says so, keeps its rows and reads Begin again; the next
    // Begin starts over.
    void samplerKilledMidRun() {
        step(QStringLiteral("a slow run starts"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("20")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return rowsFilled(); }));

        step(QStringLiteral("the sampler is killed"));
        const QList<qint64> running = samplers();
        QCOMPARE(running.size(), 1);
        QCOMPARE(::kill(pid_t(running.first()), SIGKILL), 0);
        QVERIFY(waitForConsole(QStringLiteral("samplerCrashed")));
        QVERIFY(waitForNotice());
        QVERIFY(waitUntil([&] { return shows(ui::begin); }));
        // The rows so far stay.
        QVERIFY(rowsFilled());

        step(QStringLiteral("Begin starts over"));
        QVERIFY(press(ui::begin));
        QVERIFY(
            QTest::qWaitFor([&] { return console().count(QStringLiteral("Start subTask[duration]")) == 2; }, 30000));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return !shows(ui::begin); }));
    }

    // A pad whose axes come in the kernel's order (left trigger on axis 2, right stick on 3 and
    // 4), mapped by SDL_GAMECONTROLLERCONFIG: the rumble page's bars and the motors follow its
    // triggers, not its right stick.
    void kernelAxisOrder() {
        step(QStringLiteral("the pad's GUID"));
        QProcess guids;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PADSHIM_PATH));
        env.insert(QStringLiteral("PADSHIM_PADS"), QStringLiteral("Kernel Pad"));
        guids.setProcessEnvironment(env);
        guids.start(QStringLiteral(PADSHIM_GUID_PATH), {});
        QVERIFY(guids.waitForFinished(30000));
        const QString guid = QString::fromLatin1(guids.readAllStandardOutput()).section(u' ', 0, 0);
        QCOMPARE(guid.size(), 32);

        step(QStringLiteral("the rumble page"));
        // Left trigger at byte 128, right trigger at rest, right stick pushed: in the app only.
        const QString script = QStringLiteral("w200;0.2=-32768;0.5=-32768;w200;0.2=%1;0.3=30000;0.4=28000;w200;0.0=100")
                                   .arg(128 * 257 - 32768);
        QVERIFY(startApp(QStringLiteral("Kernel Pad"),
                         {{QStringLiteral("SDL_GAMECONTROLLERCONFIG"), guid + kKernelMapping},
                          {QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("padbench-e2e")},
                          {QStringLiteral("PADSHIM_SCRIPT"), script}}));
        QVERIFY(reachTestScreen());
        QVERIFY(openPage(ui::navRumble, false));

        step(QStringLiteral("the bars show the triggers"));
        // 128/255 of 350 pixels on the left, nothing on the right.
        QVERIFY(m_session.waitForWindow([](const QImage& w) {
            return std::abs(barFill(w, at::leftBarX) - 176) <= 3 && barFill(w, at::rightBarX) == 0;
        }));

        step(QStringLiteral("the handle motors follow the left trigger only"));
        QVERIFY(QTest::qWaitFor([&] { return padLog().contains(QStringLiteral("rumble 0 32896 0")); }, 30000));
        for (const QString& line : padLog()) {
            if (line.startsWith(QStringLiteral("rumble ")))
                QVERIFY2(line.endsWith(QStringLiteral(" 0")) || line == QStringLiteral("rumble 0 0 0"),
                         qPrintable(line));
        }
    }

    // The stick check page with a virtual pad that rests while the centres are measured and then,
    // once the test is ready, turns its left stick along a circle five times: no drift, and a
    // circularity error near 0.
    void stickCheckCircle() {
        step(QStringLiteral("the stick check page"));
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString go = goDir.filePath(QStringLiteral("go"));
        QVERIFY(startApp(QStringLiteral("Korvan Pad"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("padbench-e2e")},
                                                         {QStringLiteral("PADSHIM_PATTERN"), QStringLiteral("circle")},
                                                         {QStringLiteral("PADSHIM_RATE"), QStringLiteral("500")},
                                                         {QStringLiteral("PADSHIM_TURN_TICKS"), QStringLiteral("500")},
                                                         {QStringLiteral("PADSHIM_TICKS"), QStringLiteral("2500")},
                                                         {QStringLiteral("PADSHIM_RADIUS"), QStringLiteral("30000")},
                                                         {QStringLiteral("PADSHIM_GO_FILE"), go}}));
        QVERIFY(reachTestScreen());
        QVERIFY(openPage(ui::navStick, false));

        step(QStringLiteral("the centres of the resting sticks"));
        QVERIFY(press(ui::leftCentreBegin));
        QVERIFY(press(ui::rightCentreBegin));
        const QRegularExpression centre(QStringLiteral("Stick check: (left|right) stick centre: mean ([0-9.]+) %, "
                                                       "max ([0-9.]+) %, (no drift|drifting)"));
        QVERIFY(QTest::qWaitFor([&] { return console().count(centre) == 2; }, 30000));
        for (auto it = centre.globalMatch(console()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY2(m.captured(2).toDouble() <= 0.5 && m.captured(3).toDouble() <= 0.5 && m.captured(4) == QStringLiteral("no drift"),
                     qPrintable(m.captured()));
        }

        step(QStringLiteral("the left stick turned along its edge"));
        QVERIFY(press(ui::leftRangeBegin));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        const QRegularExpression range(
            QStringLiteral("Stick check: left stick range complete, circularity error ([0-9.]+) %"));
        QVERIFY(QTest::qWaitFor([&] { return range.match(console()).hasMatch(); }, 30000));
        const QRegularExpressionMatch m = range.match(console());
        QVERIFY2(m.captured(1).toDouble() <= 1.0, qPrintable(m.captured()));
        QVERIFY(!console().contains(QStringLiteral("right stick range complete")));
    }

    // Save Data into a read-only desktop says so and keeps the run; Retry, once the desktop can be
    // written, saves it; a second save keeps the first file and writes "(2)" beside it.
    void saveDataOutcomes() {
        step(QStringLiteral("a pace run of 500 samples in an app that runs as an ordinary user"));
        // As root the app could write into any folder: it runs without CAP_DAC_OVERRIDE, so the
        // folder's mode counts as it does for a user.
        m_session.setChildSetup([] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
        const bool started = startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                   {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                                   {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                   {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}});
        m_session.setChildSetup({});
        QVERIFY(started);
        QVERIFY(reachTestScreen());
        dismissNotice();
        openPacePage();
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());

        step(QStringLiteral("Save Data into a read-only desktop"));
        const QDir desktop(m_desktop);
        QVERIFY(QDir(m_desktop).removeRecursively() && QDir().mkpath(m_desktop));
        QCOMPARE(::chmod(QFile::encodeName(m_desktop).constData(), 0555), 0);
        const QString completion = notice();
        QVERIFY(press(ui::saveData));
        QVERIFY(waitForConsole(QStringLiteral("write path err: ") + m_desktop));
        QVERIFY(console().contains(QStringLiteral("Permission denied")));
        // The failure stays up, past the few seconds of a passing notice, in place of the
        // completion notice.
        QTest::qWait(6000);
        const QString failed = notice();
        QVERIFY(!failed.isEmpty());
        QVERIFY(failed != completion);
        QVERIFY(shows(ui::retry));
        QVERIFY(desktop.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

        step(QStringLiteral("Retry once the desktop can be written"));
        QCOMPARE(::chmod(QFile::encodeName(m_desktop).constData(), 0755), 0);
        QVERIFY(press(ui::retry));
        const QString first = desktop.filePath(QStringLiteral("Korvan_pace_data.txt"));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(first); }, 20000));

        step(QStringLiteral("a second save keeps the first file"));
        // The confirmation passes after six seconds, and the completion notice with Save Data is back.
        QTest::qWait(8000);
        QVERIFY(press(ui::saveData));
        const QString second = desktop.filePath(QStringLiteral("Korvan_pace_data (2).txt"));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(second); }, 20000));
        QFile a(first);
        QFile b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray text = a.readAll();
        QCOMPARE(text.count('\n'), 500 + 4);
        QCOMPARE(b.readAll(), text);
        QCOMPARE(desktop.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Korvan_pace_data (2).txt"), QStringLiteral("Korvan_pace_data.txt")}));
    }

    // The language and theme chosen in the drawer come back at the next start, stored beside the
    // login time; the first start of an English system is in English.
    void storedLanguageAndThemeSurviveRestart() {
        step(QStringLiteral("the first start follows the system's language"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")}}));
        QVERIFY(reachTestScreen());
        QVERIFY(waitFor(ui::button, QStringLiteral("Report-rate test")));
        QVERIFY(startApp(kStillPads));
        QVERIFY(reachTestScreen());
        QVERIFY(waitFor(ui::navPollrate.role, ui::navPollrate.name));

        step(QStringLiteral("English and the purple theme, chosen in the drawer"));
        chooseLanguageAndTheme(2);
        QVERIFY(m_session.waitForWindow([](const QImage& w) { return luminance(pixel(w, at::pageMargin)) < 80; }));
        QTest::qWait(500);
        const QImage chosen = window();

        step(QStringLiteral("stored, and shown again after a restart in a Chinese system"));
        QVERIFY(press(ui::button, QStringLiteral("Menu")));
        QVERIFY(press(QStringLiteral("list item"), QStringLiteral("Exit app")));
        const std::optional<int> code = m_session.waitForExit(30000);
        QVERIFY(code.has_value());
        QCOMPARE(*code, 0);
        {
            const QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                        QStringLiteral("padbench"));
            QCOMPARE(preferences.value(QStringLiteral("language")).toString(), QStringLiteral("en"));
            QCOMPARE(preferences.value(QStringLiteral("theme")).toString(), QStringLiteral("purple"));
        }
        QVERIFY(startApp(kStillPads, {}, true));
        // The English names and the theme's colours, as chosen.
        QVERIFY(waitFor(ui::button, QStringLiteral("Report-rate test"), 60000));
        QVERIFY(m_session.waitForWindow(
            [&](const QImage& w) {
                return same(pixel(w, at::titleStrip), pixel(chosen, at::titleStrip)) &&
                       same(pixel(w, at::pageMargin), pixel(chosen, at::pageMargin));
            },
            60000));
    }

    // Two pads plugged in, the user picks the second in the list: the page names it, and the run
    // measures that pad, the one reporting 250 times a second, not the other one at 1000 (nor both
    // together). Pulled out during the next run, it stops the run at once with a notice, and the
    // rows so far stay.
    void secondPadPicked() {
        step(QStringLiteral("two pads, both moving in the sampler at their own rates"));
        QTemporaryDir unplugDir;
        QVERIFY(unplugDir.isValid());
        const QString unplug = unplugDir.filePath(QStringLiteral("unplug"));
        QVERIFY(startApp(QStringLiteral("Pad A,Pad B"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                        {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000,250")},
                                                        {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                        {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                                        {QStringLiteral("PADSHIM_UNPLUG_FILE"), unplug},
                                                        {QStringLiteral("PADSHIM_UNPLUG_PAD"), QStringLiteral("1")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("the second card is picked, and the page names its pad"));
        QVERIFY(press(ui::button, QStringLiteral("手柄2, Pad B")));
        QVERIFY(waitFor(ui::button, QStringLiteral("手柄2, Pad B, 测试中")));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("测试手柄：Pad B")));

        step(QStringLiteral("a report-rate run measures that pad; its intervals are that pad's"));
        QStringList rows;
        QVERIFY(runToEndAndExport(QStringLiteral("duration"), &rows));
        QList<double> intervals;
        for (qsizetype i = 1; i < rows.size(); ++i)
            intervals << rows.at(i).section(u',', 1, 1).toDouble();
        QCOMPARE(intervals.size(), 1000);
        std::sort(intervals.begin(), intervals.end());
        // 4 ms a report; a stall of this VM only makes intervals longer. Pad A alone would give
        // 1 ms, both pads interleaved less.
        QVERIFY2(intervals.at(500) > 3.0, qPrintable(QString::number(intervals.at(500))));

        step(QStringLiteral("the picked pad pulled out during the next run"));
        dismissNotice();
        QVERIFY(press(ui::reset));
        // 3000 samples: twelve seconds at 250 Hz, time enough to see rows come in on a busy machine.
        QVERIFY(press(ui::samples3000));
        QVERIFY(waitUntil([&] { return !rowsFilled(); }));
        QVERIFY(press(ui::begin));
        QVERIFY(QTest::qWaitFor([&] { return console().count(QStringLiteral("Start subTask[duration]")) == 2; }, 30000));
        // Rows come in (a quarter of the run takes about a second).
        QVERIFY(waitUntil([&] { return rowsFilled(); }));
        QTest::qWait(500);
        QFile(unplug).open(QIODevice::WriteOnly);
        QVERIFY(waitForConsole(QStringLiteral("(padGone")));
        QVERIFY(waitForNoSampler());
        QVERIFY(waitForNotice());
        QVERIFY(rowsFilled());
        // The card of the pad under test no longer reads as a pad in test.
        QVERIFY(waitUntil([&] { return !shows({ui::button, QStringLiteral("手柄2, Pad B, 测试中")}); }));
    }

    // Pads that rest in the sampler: after a while without a sample each test page tells the user
    // to move the stick, and the run waits (no stop, the sampler kept) until the pad moves; then the
    // instruction goes and the run ends as usual.
    void stillPadsAreTold() {
        step(QStringLiteral("pads that rest in the sampler until told to move"));
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString go = goDir.filePath(QStringLiteral("go"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                      {QStringLiteral("PADSHIM_GO_FILE"), go}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("Begin on the report-rate page with a still pad"));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        const qint64 sampler = samplers().value(0);
        const QString moveTheStick = QStringLiteral("请持续转动左摇杆画圈：尚未收到回报。");
        QVERIFY(waitUntil([&] { return stillPadInstruction() == moveTheStick; }));

        step(QStringLiteral("the run keeps waiting"));
        QTest::qWait(3000);
        QCOMPARE(stillPadInstruction(), moveTheStick);
        QVERIFY(!shows(ui::begin));
        QCOMPARE(samplers(), QList<qint64>{sampler});
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the pad moves: the instruction goes and the run ends"));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(stillPadInstruction().isEmpty());

        step(QStringLiteral("Begin on the pace page with a still pad"));
        QVERIFY(QFile::remove(go));
        openPacePage();
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return !stillPadInstruction().isEmpty(); }));
        QTest::qWait(3000);
        QVERIFY(!stillPadInstruction().isEmpty());
        QVERIFY(!shows(ui::begin));
        QCOMPARE(samplers().size(), 1);
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the pad moves: the pace run ends"));
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(stillPadInstruction().isEmpty());
    }

    // The report-rate run belongs to the test screen, not to its page: a finished run is still
    // there after a visit to another page; a running one is stopped when the user leaves, its
    // sampler ends, and back on the page a notice says so and the rows so far are kept.
    void finishedRunSurvivesPageSwitch() {
        step(QStringLiteral("a report-rate run to the end"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[duration]")));
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }));
        QVERIFY(waitForNoSampler());
        dismissNotice();
        const QString rate = figure(ui::rateFigure);
        const QStringList finished = rows();
        QVERIFY(finished.contains(QRegularExpression(QStringLiteral("^1000: [0-9.]+ ms"))));

        step(QStringLiteral("to the rumble page and back"));
        QVERIFY(openPage(ui::navRumble));
        QVERIFY(openPage(ui::navPollrate, false));
        QCOMPARE(figure(ui::rateFigure), rate);
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the same rows, down to the last one"));
        // The new page shows the list from its top; at its end are the rows the run ended with.
        const std::optional<AccessibleNode> list = waitFor(QStringLiteral("scroll bar"), QStringLiteral("回报间隔"));
        QVERIFY(list);
        bool end = false;
        for (int turns = 0; turns < 10 && !end; ++turns) {
            m_session.wheel(list->extents.center() - QPoint(150, 0), 500);
            m_session.park();
            end = waitUntil([&] { return rows() == finished; }, 3000);
        }
        QVERIFY2(end, qPrintable(rows().join(u'|') + QStringLiteral(" against ") + finished.join(u'|')));

        step(QStringLiteral("a slow run, left while it runs"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("20")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        const QList<qint64> running = samplers();
        QCOMPARE(running.size(), 1);
        QVERIFY(waitUntil([&] { return rowsFilled(); }));
        QVERIFY(openPage(ui::navRumble));

        step(QStringLiteral("the run is stopped and its sampler ends"));
        QVERIFY(waitForConsole(QStringLiteral("(leftPage)")));
        QVERIFY(QRegularExpression(QStringLiteral("Sampler run stopped after [0-9]+ of 1000 samples \\(leftPage\\)"))
                    .match(console())
                    .hasMatch());
        QVERIFY(QTest::qWaitFor([&] { return ended(running.first()); }, 20000));
        QVERIFY(samplers().isEmpty());

        step(QStringLiteral("back on the page: a notice, the rows so far and Begin"));
        QVERIFY(openPage(ui::navPollrate, false));
        QVERIFY(waitForNotice());
        QVERIFY(rowsFilled());
        QVERIFY(shows(ui::begin));
        QVERIFY(samplers().isEmpty());
    }

    // The default build as shipped, in a folder of its own: with no account service configured,
    // padbench starts padbench-account-service from its folder on the first account request and
    // shows the code the service made in a notice that stays; the login it makes is kept for the
    // next start; no service outlives the app, and the service listens on 127.0.0.1 alone.
    void defaultBuildLocalAccount() {
#ifndef PADBENCH_PATH
        QSKIP("this build talks to the maker's account service");
#else
        step(QStringLiteral("padbench, its sampler and a watched account service in a folder"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Copies, not links: the app finds its helpers beside the file it runs from.
        const QString app = folder.filePath(QStringLiteral("padbench"));
        QVERIFY(QFile::copy(QStringLiteral(PADBENCH_PATH), app));
        QVERIFY(QFile::copy(QStringLiteral(STICKPROBE_PATH), folder.filePath(QStringLiteral("stickprobe"))));
        // The service's standard output goes to the app as ever, and to a file the test reads; its
        // standard input (the service ends when it closes) stays the app's pipe.
        const QString out = folder.filePath(QStringLiteral("service.out"));
        const QString wrapper = folder.filePath(QStringLiteral("padbench-account-service"));
        QVERIFY(!out.contains(u'\'') && !QStringLiteral(ACCOUNT_SERVICE_PATH).contains(u'\''));
        {
            QFile script(wrapper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/bash\nexec '%1' \"$@\" > >(exec tee -a '%2')\n")
                             .arg(QStringLiteral(ACCOUNT_SERVICE_PATH), out)
                             .toUtf8());
        }
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QVERIFY(QFile::setPermissions(wrapper, executable));
        QVERIFY(QFile::setPermissions(app, executable));
        const QByteArray dataDir =
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("padbench-account-service"))
                .toUtf8();
        const auto noService = [&] { return processesWith(dataDir).isEmpty() && processesWith(out.toUtf8()).isEmpty(); };
        // The first capture of `pattern` in the service's latest line that matches it.
        const auto serviceSaid = [&](const QString& pattern) {
            QFile file(out);
            const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            QString last;
            for (auto it = QRegularExpression(pattern, QRegularExpression::MultilineOption).globalMatch(text);
                 it.hasNext();)
                last = it.next().captured(1);
            return last;
        };
        const QString codeLine = QStringLiteral("^code\\|") + kPhone + QStringLiteral("\\|(\\S+)$");
        // Asks for a code on the login page (the local account service's layout) and waits for
        // the service to make a new one.
        const auto askForCode = [&](const QString& before) {
            press(ui::phone);
            m_session.typeText(kPhone);
            press(ui::sendCode);
            QString code;
            // The caller checks what came (a new code, or the old one when none did).
            (void)QTest::qWaitFor([&] { return (code = serviceSaid(codeLine)) != before; }, 60000);
            return code;
        };
        m_appProgram = app;

        step(QStringLiteral("a first start without a stored login"));
        {
            // A login of an earlier function, made long ago: expired, and removed by the app.
            QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                  QStringLiteral("padbench"));
            preferences.setValue(QStringLiteral("loginTime"), QStringLiteral("2000-01-01T00:00:00.000"));
        }
        QVERIFY(startApp(kStillPads));
        QVERIFY(waitUntil([&] { return onLoginPage(); }, 60000));
        QVERIFY(settle());
        // Not before the first request.
        QVERIFY(noService());

        step(QStringLiteral("a code asked for: it stands in the notice bar"));
        const QString first = askForCode(QString());
        QVERIFY(!first.isEmpty());
        QVERIFY(waitUntil([&] { return notice().contains(first); }));
        // Past the few seconds of a passing notice.
        QTest::qWait(8000);
        const QString zh = notice();
        QVERIFY(zh.contains(first));
        window().save(QDir(m_artifacts).filePath(QStringLiteral("login-local-zh.png")));
        // The code goes to the screen alone, never to the console.
        QVERIFY(!console().contains(first));

        step(QStringLiteral("the service listens on 127.0.0.1 alone"));
        const quint16 port = serviceSaid(QStringLiteral("^listening\\|([0-9]+)$")).toUShort();
        QVERIFY(port > 0);
        QCOMPARE(listeners(port), QStringList{QStringLiteral("0100007F")});

        step(QStringLiteral("the app killed: its service ends too"));
        QVERIFY(!noService());
        QCOMPARE(::kill(pid_t(m_session.pid()), SIGKILL), 0);
        m_session.waitForExit(30000);
        QVERIFY(QTest::qWaitFor(noService, 20000));

        step(QStringLiteral("the next start asks for a code again"));
        QVERIFY(startApp(kStillPads));
        QVERIFY(waitUntil([&] { return onLoginPage(); }, 60000));
        QVERIFY(settle());
        const QString code = askForCode(first);
        QVERIFY(!code.isEmpty() && code != first);
        QVERIFY(waitUntil([&] { return notice().contains(code); }));

        step(QStringLiteral("the login page in English, from the drawer"));
        m_session.drag(m_session.window().topLeft() + QPoint(1, 400), m_session.window().topLeft() + QPoint(250, 400));
        QVERIFY(press(ui::languageSwitch));
        QVERIFY(waitFor(QStringLiteral("check box"), QStringLiteral("Chinese")));
        m_session.pressKeys({QStringLiteral("Escape")});
        // The page and the code's notice, now in English.
        QVERIFY(waitUntil([&] {
            return find(tree(), QStringLiteral("page tab"), exactly(QStringLiteral("Log in"))) &&
                   notice().contains(code) && notice() != zh;
        }));
        QVERIFY(settle());
        window().save(QDir(m_artifacts).filePath(QStringLiteral("login-local-en.png")));

        step(QStringLiteral("the code logs in"));
        QVERIFY(press(QStringLiteral("text"), QStringLiteral("Code")));
        m_session.typeText(code);
        QVERIFY(press(ui::button, QStringLiteral("Log in")));
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QVERIFY(!console().contains(code));

        step(QStringLiteral("the app ends, and its service with it"));
        QVERIFY(!noService());
        QCOMPARE(::kill(pid_t(m_session.pid()), SIGTERM), 0);
        const std::optional<int> exitCode = m_session.waitForExit(30000);
        QVERIFY(exitCode.has_value());
        QCOMPARE(*exitCode, 0);
        QVERIFY(QTest::qWaitFor(noService, 20000));

        step(QStringLiteral("a restart keeps the login"));
        QVERIFY(startApp(kStillPads, {}, true));
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QVERIFY(settle());
        QVERIFY(onTestScreen());
#endif
    }

    // The app ended from outside during a run, by SIGTERM (as a logout does) or SIGKILL: no sampler
    // goes on polling. SIGTERM is a normal exit.
    void samplerEndsWithItsApp_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void samplerEndsWithItsApp() {
        QFETCH(int, signal);
        step(QStringLiteral("a run with still pads"));
        QVERIFY(startApp(kStillPads));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        const QList<qint64> running = samplers();
        QCOMPARE(running.size(), 1);

        step(QStringLiteral("the app gets the signal"));
        QCOMPARE(::kill(pid_t(m_session.pid()), signal), 0);
        const std::optional<int> code = m_session.waitForExit(30000);
        if (signal == SIGTERM) {
            QVERIFY(code.has_value());
            QCOMPARE(*code, 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return ended(running.first()); }, 20000));
    }

    // The button check page: the virtual pad presses each of its 15 buttons once, Y (button 3)
    // with one bounce, and pulls both triggers all the way and lets go. The page ends complete with
    // one chatter, on Y; the drawing shows the checklist complete.
    void buttonCheckEveryButton() {
        step(QStringLiteral("the button check page"));
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString go = goDir.filePath(QStringLiteral("go"));
        QStringList script{QStringLiteral("go:") + go};
        for (int b = 0; b < 15; ++b) {
            script << (b == 3 ? QStringLiteral("0.b3^1") : QStringLiteral("0.b%1=1").arg(b)) << QStringLiteral("w80")
                   << QStringLiteral("0.b%1=0").arg(b) << QStringLiteral("w80");
        }
        for (int axis : {4, 5})
            script << QStringLiteral("0.%1=32767").arg(axis) << QStringLiteral("w80")
                   << QStringLiteral("0.%1=-32768").arg(axis) << QStringLiteral("w80");
        QVERIFY(startApp(QStringLiteral("Korvan Pad"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("padbench-e2e")},
                                                         {QStringLiteral("PADSHIM_SCRIPT"), script.join(u';')}}));
        QVERIFY(reachTestScreen());
        QVERIFY(openPage(ui::navButtons, false));

        step(QStringLiteral("every button pressed once, one bouncing"));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(QTest::qWaitFor([&] { return console().contains(QStringLiteral("Button check: 17 of 17 checked")); },
                                30000));
        const QRegularExpression chatter(QStringLiteral("Button check: chatter on (\\S+) \\((\\d+) in all on it\\)"));
        QCOMPARE(console().count(chatter), 1);
        const QRegularExpressionMatch m = chatter.match(console());
        QCOMPARE(m.captured(1), QStringLiteral("Y"));
        QCOMPARE(m.captured(2), QStringLiteral("1"));
    }

    // A pad with a motion sensor lying on the table: the user presses Begin and touches nothing;
    // the report-rate page times the sensor's reports and gets the rate, on both clocks, into the
    // figures and the CSV.
    void restingPadBySensor() {
        step(QStringLiteral("a pad with a motion sensor at 500 reports a second, its sticks still"));
        QVERIFY(startApp(QStringLiteral("Rest Pad"), {{QStringLiteral("PADSHIM_SENSORS"), QStringLiteral("0")},
                                                     {QStringLiteral("PADSHIM_SENSOR_RATE"), QStringLiteral("500")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("Begin, nothing touched: the run is timed by the sensor, completes, and its CSV holds both clocks"));
        QStringList rows;
        QVERIFY(runToEndAndExport(QStringLiteral("sensor"), &rows));
        QCOMPARE(rows.value(0), QStringLiteral("index,interval_ms,outlier,pad_interval_ms"));
        QCOMPARE(rows.size(), 1001);
        QList<double> intervals;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).section(u',', 3, 3), QStringLiteral("2.000000")); // the pad's own clock
            intervals << rows.at(i).section(u',', 1, 1).toDouble();
        }
        std::sort(intervals.begin(), intervals.end());
        QVERIFY2(intervals.at(500) > 1.0, qPrintable(QString::number(intervals.at(500))));
    }

    // Two report-rate runs, one of each of two pads (1000 and 250 reports a second), kept in a
    // history of this function's own: the drawer's History lists both, and the two ticked and
    // compared show both rates side by side, the older run first.
    void historyComparesTwoRuns() {
        step(QStringLiteral("two pads at 1000 and 250 reports a second, an empty history"));
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QVERIFY(startApp(QStringLiteral("Pad A,Pad B"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                        {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000,250")},
                                                        {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                        {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                                        {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        // Begin, and the run to its end: the rate figure changes and the sampler is gone.
        const auto runToTheEnd = [&](int runs) {
            return press(ui::begin) &&
                   QTest::qWaitFor(
                       [&] { return console().count(QStringLiteral("Start subTask[duration]")) == runs; }, 30000) &&
                   waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }, 90000) &&
                   waitForNoSampler();
        };

        step(QStringLiteral("a run of the first pad"));
        QVERIFY(runToTheEnd(1));
        dismissNotice();
        QVERIFY(press(ui::reset));

        step(QStringLiteral("the second pad picked, and a run of it"));
        QVERIFY(press(ui::button, QStringLiteral("手柄2, Pad B")));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("测试手柄：Pad B")));
        QVERIFY(runToTheEnd(2));
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(!console().contains(QStringLiteral("could not be written to the history")));
        dismissNotice();

        step(QStringLiteral("the drawer's History lists both runs"));
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        // A run is read from its tick box: date, pad, test and result, newest first.
        const QRegularExpression run(QStringLiteral("^[-0-9: ]+, Pad ([AB]), 回报率测试, [0-9.]+ Hz$"));
        QStringList listed;
        QVERIFY(waitUntil([&] {
            listed.clear();
            for (const AccessibleNode& node : tree())
                if (node.role == QStringLiteral("check box") && run.match(node.name).hasMatch())
                    listed << run.match(node.name).captured(1);
            return listed.size() == 2;
        }));
        QCOMPARE(listed, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));

        step(QStringLiteral("both ticked and compared"));
        for (const AccessibleNode& node : tree())
            if (node.role == QStringLiteral("check box") && run.match(node.name).hasMatch())
                m_session.click(node.extents.center());
        m_session.park();
        QVERIFY(press(ui::button, QStringLiteral("对比")));
        QVERIFY(waitForConsole(QStringLiteral("Runs compared, outliers")));
        // The comparison reads figure by figure, the two runs and their difference.
        QVERIFY(waitFor(QStringLiteral("label"),
                        QRegularExpression(QStringLiteral("^平均回报率: [0-9.]+ Hz \\| [0-9.]+ Hz, -[0-9.]+ Hz$"))));

        step(QStringLiteral("the older run at about 1000 Hz, the newer at about 250 Hz"));
        const QRegularExpression titles(QStringLiteral("Runs compared: [-0-9: ]+ · Pad A \\| [-0-9: ]+ · Pad B\\n"));
        QVERIFY2(titles.match(console()).hasMatch(), qPrintable(console().right(1500)));
        const QRegularExpressionMatch rates =
            QRegularExpression(QStringLiteral("Runs compared, rateHz: ([0-9.]+) Hz \\| ([0-9.]+) Hz \\| (-[0-9.]+) Hz"))
                .match(console());
        QVERIFY2(rates.hasMatch(), qPrintable(console().right(1500)));
        const double first = rates.captured(1).toDouble();
        const double second = rates.captured(2).toDouble();
        // The mean rate is the count of intervals over their sum, the time from the first report seen to
        // the last. A stall of this VM lengthens intervals, which lowers it; a stall as the run begins,
        // with the reports caught up after it, shortens that span and lifts it (seen: 1012 Hz, the first
        // report 12 ms late). Either way it stays within a few per cent above the pad's rate.
        QVERIFY2(first > 400.0 && first <= 1050.0, qPrintable(rates.captured(1)));
        QVERIFY2(second > 150.0 && second <= 262.5, qPrintable(rates.captured(2)));
        QVERIFY(first > 1.5 * second);
        // The difference is the newer minus the older, each written to three places.
        QVERIFY(std::abs(rates.captured(3).toDouble() - (second - first)) <= 0.0015);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
