// The app end to end with the keyboard alone, as a screen reader user meets it.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

class TestE2eKeyboard : public EndToEndCase {
    Q_OBJECT

private slots:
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
        // Down before the list is open would choose a theme at once, and the list, opening late,
        // would take the Escape meant for the drawer.
        QVERIFY(waitUntil([&] { return themeListOpen(); }, 10000));
        m_session.pressKeys({QStringLiteral("Down"), QStringLiteral("Return")});
        // The list closes (its fade takes Escape too) and the box names the theme chosen.
        QVERIFY(QTest::qWaitFor([&] {
            const auto now = find(tree(), QStringLiteral("combo box"), QRegularExpression(QStringLiteral("^Theme: ")));
            return now && now->name != theme->name && !themeListOpen();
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
};

QTEST_GUILESS_MAIN(TestE2eKeyboard)
#include "tst_e2e_keyboard.moc"
