// Accounts end to end, with the default build's own local account service, as a new user meets
// them: a code asked for and a wrong one typed (the code stays beside the code field and logs in),
// a first password set in the drawer, a logout in the middle of a run (the run stops, the history
// stays), a login with the password, a password reset with a new code, five wrong passwords that
// lock the number, and a restart that finds no login. The fixture, and how the app is started and
// read, are in e2e_case.h.
#include "e2e_case.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The password method's tab (登陆 or 登录, as the catalogue spells it).
const QRegularExpression passwordMethod(QStringLiteral("^密码登[陆录]$"));
// Password inputs: Qt 6.4 gives an input in password mode no accessible name, so these are found by
// their description, which holds their label.
const Control password{QStringLiteral("text"), QStringLiteral("密码")};
const Control forgotPassword{ui::button, QStringLiteral("忘记密码")};
const Control accountRow{QStringLiteral("list item"), QStringLiteral("账户, 尾号 8000 的手机号, 设置或修改密码")};
const Control logoutRow{QStringLiteral("list item"), QStringLiteral("退出登录")};
const Control newPassword{QStringLiteral("text"), QStringLiteral("新密码")};
const Control repeatPassword{QStringLiteral("text"), QStringLiteral("再次输入新密码")};
const Control savePassword{ui::button, QStringLiteral("保存")};
const Control resetCode{QStringLiteral("text"), QStringLiteral("验证码")};
const Control resetConfirm{ui::button, QStringLiteral("重置密码")};
const QString firstPassword = QStringLiteral("first-secret-1");
const QString resetPassword = QStringLiteral("second-secret-2");

// The stored run history, hashed: the same bytes before and after.
QByteArray historyDigest() {
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                    {QStringLiteral("history.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return {};
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestE2eAccount : public EndToEndCase {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_serviceOut;

    // padbench, its sampler and a watched account service in a folder of their own, as installed:
    // the service's standard output goes to the app as ever, and to a file the test reads.
    bool installApp() {
        const QString app = m_folder.filePath(QStringLiteral("padbench"));
        m_serviceOut = m_folder.filePath(QStringLiteral("service.out"));
        const QString wrapper = m_folder.filePath(QStringLiteral("padbench-account-service"));
        if (!QFile::copy(QStringLiteral(PADBENCH_PATH), app) ||
            !QFile::copy(QStringLiteral(STICKPROBE_PATH), m_folder.filePath(QStringLiteral("stickprobe"))) ||
            m_serviceOut.contains(u'\''))
            return false;
        QFile script(wrapper);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(QStringLiteral("#!/bin/bash\nexec '%1' \"$@\" > >(exec tee -a '%2')\n")
                         .arg(QStringLiteral(ACCOUNT_SERVICE_PATH), m_serviceOut)
                         .toUtf8());
        script.close();
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        m_appProgram = app;
        return QFile::setPermissions(wrapper, executable) && QFile::setPermissions(app, executable);
    }
    // The latest code the service made for the number ("code|<phone>|<code>|<seconds valid>").
    QString latestCode() const {
        QFile file(m_serviceOut);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        QString last;
        const QRegularExpression line(QStringLiteral("^code\\|") + kPhone + QStringLiteral("\\|([0-9]+)\\|[0-9]+$"),
                                      QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(text); it.hasNext();)
            last = it.next().captured(1);
        return last;
    }
    // Waits for a code other than `before`.
    QString newCode(const QString& before) const {
        QString code;
        (void)QTest::qWaitFor([&] { return !(code = latestCode()).isEmpty() && code != before; }, 60000);
        return code == before ? QString() : code;
    }
    bool pressPasswordMethod() {
        const std::optional<AccessibleNode> tab = waitFor(QStringLiteral("page tab"), passwordMethod);
        if (!tab)
            return false;
        m_session.click(tab->extents.center());
        m_session.park();
        return waitUntil([&] { return showsInput(password); });
    }
    // Clicks the password input described as `input.name`.
    bool pressInput(const Control& input) {
        std::optional<AccessibleNode> found;
        (void)QTest::qWaitFor(
            [&] {
                for (const AccessibleNode& node : tree())
                    if (node.role == input.role && node.description == input.name && !node.extents.isEmpty())
                        found = node;
                return found.has_value();
            },
            30000);
        if (!found) {
            qWarning().noquote() << "no input described as" << input.name;
            return false;
        }
        m_session.click(found->extents.center());
        m_session.park();
        return true;
    }
    [[nodiscard]] bool showsInput(const Control& input) const {
        const QList<AccessibleNode> nodes = tree();
        return std::any_of(nodes.begin(), nodes.end(), [&](const AccessibleNode& node) {
            return node.role == input.role && node.description == input.name;
        });
    }
    // The button beside a code input that types the local service's code.
    static Control useCode(const QString& code) {
        return {ui::button, QStringLiteral("使用本地账户服务的验证码 ") + code};
    }
    bool openDrawer() { return press(ui::menu) && waitFor(logoutRow.role, logoutRow.name).has_value() && settle(); }
    bool logOut() {
        return openDrawer() && press(logoutRow) && waitUntil([&] { return onLoginPage(); }, 60000) && settle();
    }
    // The password method, the number and `secret`, and Log in.
    void logInWithPassword(const QString& secret) {
        if (!showsInput(password))
            pressPasswordMethod();
        press(ui::phone);
        m_session.pressKeys({QStringLiteral("ctrl+a")});
        m_session.typeText(kPhone);
        pressInput(password);
        m_session.pressKeys({QStringLiteral("ctrl+a")});
        m_session.typeText(secret);
        press(ui::logIn);
    }

private slots:
    void newUserToLockedNumber() {
#ifndef PADBENCH_PATH
        QSKIP("this build talks to the maker's account service");
#else
        step(QStringLiteral("padbench with its own account service, a first start"));
        QVERIFY(m_folder.isValid());
        QVERIFY(installApp());
        // A pad that moves only in the sampler, 250 reports a second: a run of 3000 lasts 12 s.
        const QMap<QString, QString> pads{{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                          {QStringLiteral("PADSHIM_RATE"), QStringLiteral("250")},
                                          {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")}};
        QVERIFY(startApp(kStillPads, pads));
        QVERIFY(waitUntil([&] { return onLoginPage(); }, 60000));
        QVERIFY(settle());

        step(QStringLiteral("a code asked for, and a wrong one typed: the code stays beside the field"));
        QVERIFY(press(ui::phone));
        m_session.typeText(kPhone);
        QVERIFY(press(ui::sendCode));
        QElapsedTimer sinceFirstCode;
        sinceFirstCode.start();
        const QString code = newCode(QString());
        QVERIFY(!code.isEmpty());
        QVERIFY(waitFor(useCode(code).role, useCode(code).name).has_value());
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        QVERIFY(press(ui::code));
        m_session.typeText(wrong);
        QVERIFY(press(ui::logIn));
        QVERIFY(waitUntil([&] { return notice() == QStringLiteral("手机号或验证码错误。"); }));
        // The refusal took the notice bar; past its few seconds, the code is still beside the field.
        QTest::qWait(6000);
        QVERIFY(shows(useCode(code)));
        QVERIFY(!console().contains(code));

        step(QStringLiteral("the code from beside the field logs in"));
        QVERIFY(press(ui::code));
        m_session.pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        QVERIFY(press(useCode(code)));
        QVERIFY(press(ui::logIn));
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QVERIFY(settle());

        step(QStringLiteral("the drawer's account entry: a first password"));
        QVERIFY(openDrawer());
        QVERIFY(press(accountRow));
        QVERIFY(pressInput(newPassword));
        m_session.typeText(firstPassword);
        QVERIFY(pressInput(repeatPassword));
        m_session.typeText(firstPassword);
        QVERIFY(press(savePassword));
        QVERIFY(waitFor(QStringLiteral("alert message"), QStringLiteral("密码已保存，现在可以用手机号和此密码登录。"))
                    .has_value());
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] { return !showsInput(newPassword); }));

        step(QStringLiteral("a report-rate run to the end, kept in the history, and a second one under way"));
        QVERIFY(openPage(ui::navPollrate));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }, 90000));
        QVERIFY(waitForNoSampler());
        QVERIFY(waitUntil([&] { return !historyDigest().isEmpty(); }));
        const QByteArray history = historyDigest();
        QVERIFY(press(ui::reset));
        QVERIFY(press(ui::samples3000));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return rowsFilled(); }));

        step(QStringLiteral("log out mid-run: the login page, no sampler, the history as it was"));
        QVERIFY(logOut());
        QVERIFY(waitForNoSampler());
        QCOMPARE(historyDigest(), history);
        {
            QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                  QStringLiteral("padbench"));
            QVERIFY(!preferences.contains(QStringLiteral("loginTime")));
            QVERIFY(!preferences.contains(QStringLiteral("accountPhone")));
        }
        QVERIFY(waitForConsole(QStringLiteral("Logged out.")));

        step(QStringLiteral("log in with the password"));
        logInWithPassword(firstPassword);
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QVERIFY(settle());
        QVERIFY(!console().contains(firstPassword));

        step(QStringLiteral("log out, forgot password: a new code and a new password"));
        QVERIFY(logOut());
        QVERIFY(pressPasswordMethod());
        QVERIFY(press(ui::phone));
        m_session.typeText(kPhone);
        QVERIFY(press(forgotPassword));
        QVERIFY(waitFor(QStringLiteral("dialog"), QStringLiteral("重置密码")).has_value());
        // The service sends a new code for the number a minute after the last one.
        QTest::qWait(std::max<qint64>(0, 62000 - sinceFirstCode.elapsed()));
        QVERIFY(press(ui::sendCode));
        const QString second = newCode(code);
        QVERIFY(!second.isEmpty());
        QVERIFY(press(useCode(second)));
        QVERIFY(pressInput(newPassword));
        m_session.typeText(resetPassword);
        QVERIFY(pressInput(repeatPassword));
        m_session.typeText(resetPassword);
        QVERIFY(press(resetConfirm));
        QVERIFY(waitUntil([&] { return notice() == QStringLiteral("密码已重置，请用新密码登录。"); }));
        QVERIFY(!shows(resetConfirm));

        step(QStringLiteral("the old password is refused as a wrong password, the new one logs in"));
        logInWithPassword(firstPassword);
        QVERIFY(waitUntil([&] { return notice() == QStringLiteral("手机号或密码错误。"); }, 60000));
        logInWithPassword(resetPassword);
        QVERIFY(waitUntil([&] { return onTestScreen(); }, 60000));
        QVERIFY(settle());

        step(QStringLiteral("four more wrong passwords: the fifth locks the number, and the page says so"));
        QVERIFY(logOut());
        // The wrong password before the reset's login was counted; the right one ended the count.
        QStringList told;
        for (int i = 0; i < 5; ++i) {
            // Each refusal replaces the notice; a notice gone first makes the next one plain to see.
            dismissNotice();
            logInWithPassword(QStringLiteral("guess-%1").arg(i));
            QString now;
            QVERIFY(waitUntil([&] { return !(now = notice()).isEmpty(); }, 60000));
            told << now;
        }
        QCOMPARE(told, QStringList(4, QStringLiteral("手机号或密码错误。"))
                           << QStringLiteral("该手机号错误次数过多，已锁定 1 分钟，请稍后再试。"));
        // Even the right password waits for the lock.
        dismissNotice();
        logInWithPassword(resetPassword);
        QVERIFY(waitUntil([&] { return notice().startsWith(QStringLiteral("该手机号错误次数过多，已锁定")); }, 60000));
        QVERIFY(onLoginPage());

        step(QStringLiteral("a restart after the logout asks for a login"));
        m_session.stopProgram();
        QVERIFY(startApp(kStillPads, pads, true));
        QVERIFY(waitUntil([&] { return onLoginPage(); }, 60000));
        QVERIFY(waitForConsole(QStringLiteral("No token found.")));
#endif
    }
};

QTEST_GUILESS_MAIN(TestE2eAccount)
#include "tst_e2e_account.moc"
