#pragma once
// padbench end to end, as a user meets it: the real app (app/main.cpp and all its screens, its
// account client pointed at a fake HTTPS service) on a private Xvfb screen, with a throw-away
// keyring (every end-to-end test runs inside tests/support/with-keyring), the shim's virtual pads
// and the real sampler. It finds its controls and reads its texts and figures as a screen reader
// does, by role and name in its accessibility tree (AT-SPI), and drives them with real pointer and
// keyboard events; screenshots serve where a picture is the point (colours, bars, the first frame).
// What it did is read from its console, the fake service, the files it wrote and its processes.
//
// EndToEndCase is the fixture every end-to-end test derives from: one desktop session, one
// accessibility bus and one fake service for the whole test program, the app started afresh by
// each function. Every step is named; a failing step leaves a screenshot, the accessibility tree and
// the app's console in the program's own folder of ARTIFACT_DIR.
#include "accessibility_tree.h"
#include "desktop_session.h"
#include "fake_account_service.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRegularExpression>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A control as a screen reader finds it in the app's accessibility tree: its role and its name, in
// Chinese (the language of a first start).
struct Control {
    QString role;
    QString name;
};
namespace ui {
inline const QString button = QStringLiteral("push button");
// Login page.
inline const Control phone{QStringLiteral("text"), QStringLiteral("手机号")};
inline const Control code{QStringLiteral("text"), QStringLiteral("验证码")};
inline const Control sendCode{button, QStringLiteral("发送验证码")};
inline const Control logIn{button, QStringLiteral("登录")};
// The test screen's frame.
inline const Control menu{button, QStringLiteral("菜单")};
inline const Control navPollrate{button, QStringLiteral("回报率测试")};
inline const Control navRumble{button, QStringLiteral("震动测试")};
inline const Control navPace{button, QStringLiteral("分辨率测试")};
inline const Control navStick{button, QStringLiteral("摇杆检测")};
inline const Control navButtons{button, QStringLiteral("按键检测")};
// The report-rate and pace pages.
inline const Control begin{button, QStringLiteral("开始")};
inline const Control reset{button, QStringLiteral("重置")};
inline const Control samples500{button, QStringLiteral("500")};
inline const Control samples3000{button, QStringLiteral("3000")};
inline const QString rateFigure = QStringLiteral("平均回报率"); // the report-rate page's result
// Notice actions.
inline const Control saveData{button, QStringLiteral("保存数据")};
inline const Control retry{button, QStringLiteral("重试")};
inline const Control close{button, QStringLiteral("关闭")};
// Stick check page: Begin of each stick's centre and range measurement.
inline const Control leftCentreBegin{button, QStringLiteral("开始, 左摇杆, 回中（漂移）")};
inline const Control rightCentreBegin{button, QStringLiteral("开始, 右摇杆, 回中（漂移）")};
inline const Control leftRangeBegin{button, QStringLiteral("开始, 左摇杆, 行程与圆度")};
// Drawer.
inline const Control languageSwitch{QStringLiteral("check box"), QStringLiteral("中文")};
inline const Control exitRow{QStringLiteral("list item"), QStringLiteral("退出应用")};
inline const Control historyRow{QStringLiteral("list item"), QStringLiteral("记录")};
} // namespace ui

// Places in the window (900 x 800), kept where a picture is the point.
namespace at {
// The title strip takes the theme's primary colour; the empty page left of everything its surface.
constexpr QPoint titleStrip{300, 20};
constexpr QPoint pageMargin{5, 650};
// Rumble page: the two trigger bars, 350 high, filled from the bottom.
constexpr int leftBarX = 222;
constexpr int rightBarX = 622;
constexpr int barTop = 301;
constexpr int barBottom = 649;
} // namespace at

inline const QString kPhone = QStringLiteral("13800138000");
inline const QString kCode = QStringLiteral("246810");
inline const QString kStillPads = QStringLiteral("Korvan Pad,Xbox Wireless Controller");

// Colours of a screenshot: close enough to be the same theme colour, and how light.
[[nodiscard]] bool same(QRgb a, QRgb b);
[[nodiscard]] QRgb pixel(const QImage& image, QPoint p);
[[nodiscard]] int luminance(QRgb c);
// The local addresses, as /proc/net/tcp and tcp6 write them (127.0.0.1 is "0100007F"), of the
// sockets that listen on TCP port `port`.
[[nodiscard]] QStringList listeners(quint16 port);
// Whether process `pid` has ended: gone from /proc, or a zombie that nobody has reaped yet.
[[nodiscard]] bool ended(qint64 pid);

class EndToEndCase : public QObject {
    Q_OBJECT

protected:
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
    void step(const QString& what);
    [[nodiscard]] QString artifact(const QString& suffix) const;

    // Starts padbench with `pads` (the shim's PADSHIM_PADS) and more environment, and waits for
    // its first painted frame.
    // Every start but those with `keepPreferences` begins as a first start in a Chinese system:
    // no stored language or theme, LANG zh_CN.
    bool startApp(const QString& pads, QMap<QString, QString> env = {}, bool keepPreferences = false);
    // Starts the app as startApp does (the preferences as they are) on `session`, a screen of its
    // own for a second copy, its console to `log` and its pads' log to `padLog`.
    bool launch(DesktopSession& session, const QString& pads, QMap<QString, QString> env, const QString& log,
                const QString& padLog);

    void click(QPoint windowPoint);
    [[nodiscard]] QImage window() const { return m_session.windowImage(); }

    // The app's accessibility tree as a screen reader reads it now (what is showing).
    [[nodiscard]] QList<AccessibleNode> tree() const { return m_tree.snapshot(m_session.pid()); }
    // The first showing object with `role` whose name is `name` (or matches it, for a pattern).
    static std::optional<AccessibleNode> find(const QList<AccessibleNode>& nodes, const QString& role,
                                              const QRegularExpression& name);
    static QRegularExpression exactly(const QString& name);
    // Waits for an object with `role` and `name` to show; nullopt when the time runs out.
    std::optional<AccessibleNode> waitFor(const QString& role, const QRegularExpression& name,
                                          int timeoutMs = 30000) const;
    std::optional<AccessibleNode> waitFor(const QString& role, const QString& name, int timeoutMs = 30000) const {
        return waitFor(role, exactly(name), timeoutMs);
    }
    // Clicks the middle of the control with `role` and `name`, found in the tree as a screen
    // reader finds it: a real pointer click, as a user's.
    bool press(const QString& role, const QString& name, int timeoutMs = 30000);
    bool press(const Control& control, int timeoutMs = 30000) { return press(control.role, control.name, timeoutMs); }
    [[nodiscard]] bool shows(const Control& control) const;
    // The controls the keyboard can reach that have no name: a screen reader says only their role.
    static QStringList unnamedControls(const QList<AccessibleNode>& nodes);
    // The control that has the keyboard focus (the deepest focused object), if any.
    [[nodiscard]] std::optional<AccessibleNode> focused() const;
    // Presses `key` until the focused control has `role` and `name` (`presses` at most); Tab and
    // Shift+Tab as a user does, reading where the focus went after each.
    bool moveFocusTo(const QString& role, const QRegularExpression& name, const QString& key = QStringLiteral("Tab"),
                     int presses = 40);
    bool moveFocusTo(const QString& role, const QString& name, const QString& key = QStringLiteral("Tab")) {
        return moveFocusTo(role, exactly(name), key);
    }
    // Keeps the tree as text among the artefacts.
    void saveTree(const QString& suffix) const;

    [[nodiscard]] QString console() const;
    bool waitForConsole(const QString& text, int timeoutMs = 30000) const;
    [[nodiscard]] QStringList padLog() const;
    // The threads the app still had besides its main thread when main() returned, "<tid> <name>"
    // each (the preloaded libthreads-at-exit.so writes them); empty: every one had ended.
    // nullopt while main() has not returned (or the app left it otherwise).
    [[nodiscard]] std::optional<QStringList> threadsAtExit() const;
    // Those of them that the app started, itself or through the Qt objects it owns: all but the
    // threads that libraries keep for the whole process and end after main(), if ever.
    [[nodiscard]] std::optional<QStringList> appThreadsAtExit() const;

    // The app's running samplers; every one seen is remembered for the check at exit.
    QList<qint64> samplers();
    bool waitForSampler(int timeoutMs = 30000);
    bool waitForNoSampler(int timeoutMs = 30000);

    // Begin on the report-rate page: the sampler starts in `mode`, the run ends by itself (the rate
    // figure changes, the notice comes, no sampler is left, nothing stopped it); then Save Data and
    // the exported CSV's lines (header first), the file removed again.
    bool runToEndAndExport(const QString& mode, QStringList* rows);

    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) const;
    // Which page shows: the login page or the test screen, named as pages in either language.
    [[nodiscard]] bool onLoginPage() const;
    [[nodiscard]] bool onTestScreen() const;
    // Whether the navigation button `nav` is the one selected: its page shows.
    [[nodiscard]] bool pageShown(const Control& nav) const;
    // The text of a notification that shows (what a screen reader announces as it comes up): the
    // notice bar's (in a popup of its own at the window's foot) or, with `inBar` false, one over a
    // page (the instruction to move a still pad); empty when none is up.
    [[nodiscard]] QString announced(bool inBar = true) const;
    [[nodiscard]] QString notice() const { return announced(true); }
    [[nodiscard]] bool noticeUp() const { return !notice().isEmpty(); }
    [[nodiscard]] QString stillPadInstruction() const { return announced(false); }
    // What the figure labelled `label` reads ("----" before a run), empty when it is not showing.
    [[nodiscard]] QString figure(const QString& label) const;
    // The rows in view of the list that shows (report intervals or pace values), each as it is
    // read, in their order on the screen. The list keeps a few rows ready beyond its edges: the
    // rows in view are those beside its scroll bar.
    [[nodiscard]] QStringList rows() const;
    // Rows with a measured value (an empty list reads "1: ----" and so on).
    [[nodiscard]] bool rowsFilled() const;
    // The controller cards, as read: "手柄1, Korvan Pad, 测试中".
    [[nodiscard]] QStringList cards() const;

    // In the drawer, with the pointer: English, then the theme `down` places below the current one
    // in the theme box; the drawer closed by a click beside it. False when a step did not take.
    bool chooseLanguageAndTheme(int down);
    // The drawer's theme box has its list open (a popup of the box's width at its place).
    [[nodiscard]] bool themeListOpen() const;
    // A first start, or one whose stored login is gone, shows the login page: a code login with
    // the fake service leads to the test screen.
    bool reachTestScreen();
    void logIn();
    // Waits until the window shows the same picture twice in a row (a page that slides in, as the
    // login page does, takes no clicks meanwhile).
    bool settle(int timeoutMs = 20000);
    // Waits until a notice bar has come up (it may have gone again: notices of the usual kind
    // leave after a few seconds) and `also` holds.
    bool waitForNotice(const std::function<bool()>& also = {}, int timeoutMs = 60000);
    // Opens the pace page; its tip goes up after the first frame and is closed, since the notice
    // bar may cover the page's Begin.
    void openPacePage();
    // Opens the page of navigation button `nav` and waits for it to be selected; the notice that
    // a page may bring up on its first frame is closed if `closeNotice`.
    bool openPage(const Control& nav, bool closeNotice = true);
    // Takes down the notice that is showing, if any (it may cover the pace page's Begin).
    void dismissNotice();

private:
    // Where libthreads-at-exit.so writes for the app whose console goes to `log`.
    [[nodiscard]] static QString threadsFile(const QString& log);

private slots:
    // QtTest calls these by name for the derived test classes too.
    void initTestCase();
    void init();
    void cleanup();
};
