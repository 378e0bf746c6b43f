// The app end to end with the keyboard alone, as a screen reader user meets it.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <algorithm>

class TestE2eKeyboard : public EndToEndCase {
    Q_OBJECT

    // Presses Tab until the focus comes back round: the controls Tab reaches, in order, from where
    // the focus is.
    QList<AccessibleNode> tabCycle() {
        QList<AccessibleNode> seen;
        for (int i = 0; i < 80; ++i) {
            const std::optional<AccessibleNode> before = focused();
            m_session.pressKeys({QStringLiteral("Tab")});
            std::optional<AccessibleNode> now;
            (void)waitUntil([&] {
                now = focused();
                return now && (!before || now->path != before->path);
            }, 3000);
            if (!now || std::any_of(seen.cbegin(), seen.cend(), [&](const AccessibleNode& n) { return n.path == now->path; }))
                break;
            seen << *now;
        }
        return seen;
    }
    // The controls showing now (buttons, boxes, inputs, tabs, sliders, the drawer's rows: what a
    // user acts on) that Tab never reaches. Qt's bridge calls texts focusable too; they are read,
    // not reached.
    // `waiting` names the controls that are shown disabled now (Qt's bridge does not tell a
    // disabled control from an enabled one).
    QStringList missedByTab(const QStringList& waiting = {}) {
        static const QStringList controls{QStringLiteral("push button"), QStringLiteral("check box"),
                                          QStringLiteral("combo box"),   QStringLiteral("text"),
                                          QStringLiteral("slider"),
                                          QStringLiteral("list item"),   QStringLiteral("toggle button"),
                                          QStringLiteral("radio button")};
        QList<AccessibleNode> nodes = tree();
        // A view over the whole window (a popup as tall as it) takes the keyboard: only its
        // controls count, not the page's under it.
        for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
            if (nodes.at(i).role != QStringLiteral("dialog") || nodes.at(i).extents.height() < 600)
                continue;
            QList<AccessibleNode> inView;
            for (qsizetype j = i + 1; j < nodes.size() && nodes.at(j).depth > nodes.at(i).depth; ++j)
                inView << nodes.at(j);
            nodes = inView;
            break;
        }
        const QList<AccessibleNode> cycle = tabCycle();
        QStringList missed;
        for (const AccessibleNode& node : nodes) {
            if (node.depth == 0 || !node.reachable() || !controls.contains(node.role) || waiting.contains(node.name))
                continue;
            // An empty controller slot is no control (its card is disabled), though Qt's bridge,
            // which takes no later change of role, may still call it a button.
            if (node.name.endsWith(QStringLiteral(", 暂未接入")) || node.name.endsWith(QStringLiteral(", Not connected")))
                continue;
            if (std::none_of(cycle.cbegin(), cycle.cend(), [&](const AccessibleNode& n) { return n.path == node.path; }))
                missed << node.describe();
        }
        return missed;
    }
    // Tab and Space on the control named `name` (a push button, unless `role` says otherwise).
    bool pressByKeys(const QString& name, const QString& role = QStringLiteral("push button"),
                     const QString& key = QStringLiteral("space")) {
        if (!moveFocusTo(role, exactly(name)))
            return false;
        m_session.pressKeys({key});
        return true;
    }
    // Waits for a file named `name` in the desktop folder.
    bool waitForFile(const QString& name) {
        return waitUntil([&] { return QFileInfo::exists(QDir(m_desktop).filePath(name)); }, 20000);
    }
    // The names and descriptions of every object showing, each once.
    [[nodiscard]] QStringList namesShown() const {
        QStringList names;
        for (const AccessibleNode& node : tree())
            names << node.name << node.description;
        return names;
    }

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

    // A user without a mouse runs every test and saves every result: on each page Tab reaches
    // every control a screen reader finds; the notice bar's actions are reached by Tab past the
    // page's last control and by F6; Space and Enter press.
    void everyTestAndEveryResultByKeyboard() {
        step(QStringLiteral("the test screen"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(reachTestScreen());
        // The login page, if it came, has slid away.
        QVERIFY(waitUntil([&] { return !onLoginPage(); }));
        QVERIFY(settle());
        QDir desktop(m_desktop);
        for (const QString& name : desktop.entryList(QDir::Files))
            desktop.remove(name);

        step(QStringLiteral("the report-rate page: every control by Tab, a run, Save Data by Tab"));
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        QVERIFY(pressByKeys(QStringLiteral("开始")));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^平均回报率: [0-9.]+ Hz$")), 90000));
        QVERIFY(waitForNoSampler());
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 30000));
        // On past the page's last control into the notice bar.
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        QVERIFY(pressByKeys(QStringLiteral("保存数据")));
        QVERIFY(waitForFile(QStringLiteral("Korvan_pollrate_data.csv")));

        step(QStringLiteral("F6 into the confirmation, Escape out of it"));
        QVERIFY(waitUntil([&] { return shows({ui::button, QStringLiteral("打开文件夹")}); }));
        // The completion notice has made way (it hands the keyboard back to the page).
        QVERIFY(settle());
        m_session.pressKeys({QStringLiteral("F6")});
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->name == QStringLiteral("打开文件夹");
        }, 10000));
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] { return shows(ui::saveData) && !shows({ui::button, QStringLiteral("打开文件夹")}); }));
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->name != QStringLiteral("打开文件夹");
        }, 10000));

        step(QStringLiteral("the pace page: a run of 500, Save Data by F6"));
        QVERIFY(pressByKeys(QStringLiteral("分辨率测试")));
        QVERIFY(waitUntil([&] { return pageShown(ui::navPace); }));
        // The notices of the page before have gone (fading out, they still show).
        QVERIFY(settle());
        QVERIFY(pressByKeys(QStringLiteral("500")));
        QVERIFY(pressByKeys(QStringLiteral("开始")));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        // From the page (F6 in the bar goes back where the focus came from).
        QVERIFY(moveFocusTo(ui::button, QStringLiteral("重置")));
        m_session.pressKeys({QStringLiteral("F6")});
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->name == ui::saveData.name;
        }, 10000));
        m_session.pressKeys({QStringLiteral("Return")});
        QVERIFY(waitForFile(QStringLiteral("Korvan_pace_data.txt")));
        m_session.pressKeys({QStringLiteral("Escape")});

        step(QStringLiteral("the rumble page: the trigger motors by keyboard"));
        QVERIFY(pressByKeys(QStringLiteral("震动测试")));
        QVERIFY(waitUntil([&] { return pageShown(ui::navRumble); }));
        QVERIFY(settle());
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        QVERIFY(pressByKeys(QStringLiteral("扳机马达")));
        QVERIFY(waitUntil([&] {
            const auto motors = find(tree(), ui::button, exactly(QStringLiteral("扳机马达")));
            return motors && motors->on();
        }));

        step(QStringLiteral("the stick check: a centre measurement by keyboard"));
        QVERIFY(pressByKeys(QStringLiteral("摇杆检测")));
        QVERIFY(waitUntil([&] { return pageShown(ui::navStick); }));
        QVERIFY(settle());
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        QVERIFY(pressByKeys(ui::leftCentreBegin.name));
        QVERIFY(waitFor(ui::button, QStringLiteral("停止, 左摇杆, 回中（漂移）")));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^(无漂移|存在漂移)$")), 20000));

        step(QStringLiteral("the button check: Reset by keyboard"));
        QVERIFY(pressByKeys(QStringLiteral("按键检测")));
        QVERIFY(waitUntil([&] { return pageShown(ui::navButtons); }));
        QVERIFY(settle());
        QCOMPARE(missedByTab().join(QStringLiteral(" | ")), QString());
        QVERIFY(pressByKeys(QStringLiteral("重置")));

        step(QStringLiteral("the history: a run exported, the whole history exported, a run deleted"));
        QVERIFY(pressByKeys(QStringLiteral("菜单"), ui::button, QStringLiteral("Return")));
        QVERIFY(pressByKeys(QStringLiteral("记录"), QStringLiteral("list item"), QStringLiteral("Return")));
        QVERIFY(waitFor(ui::button, QStringLiteral("对比")));
        // Open, Export and Compare wait for ticked runs.
        QCOMPARE(missedByTab({QStringLiteral("打开"), QStringLiteral("导出"), QStringLiteral("对比")}).join(QStringLiteral(" | ")),
                 QString());
        QVERIFY(moveFocusTo(QStringLiteral("check box"), QRegularExpression(QStringLiteral(", 回报率测试, 中位 [0-9.]+ Hz"))));
        m_session.pressKeys({QStringLiteral("space")});
        QVERIFY(waitUntil([&] {
            const auto now = focused();
            return now && now->on();
        }));
        QVERIFY(pressByKeys(QStringLiteral("导出")));
        QVERIFY(waitForFile(QStringLiteral("Korvan_pollrate_data (2).csv")));
        QVERIFY(pressByKeys(QStringLiteral("全部导出（CSV）")));
        QVERIFY(waitForFile(QStringLiteral("padbench_history.csv")));
        const auto runs = [&] {
            int count = 0;
            for (const AccessibleNode& node : tree())
                count += node.role == QStringLiteral("check box") && node.name.contains(QStringLiteral(", Korvan Pad, "));
            return count;
        };
        const int before = runs();
        QVERIFY(before >= 2);
        QVERIFY(moveFocusTo(ui::button, QRegularExpression(QStringLiteral("^删除, "))));
        m_session.pressKeys({QStringLiteral("space")});
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("删除这条记录？删除后无法恢复。")));
        QVERIFY(pressByKeys(QStringLiteral("删除")));
        QVERIFY(waitUntil([&] { return runs() == before - 1; }));
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] { return !shows({ui::button, QStringLiteral("对比")}); }, 10000));
    }

    // A screen reader's walk of the whole tree finds the texts a sighted user reads on each page,
    // in both languages: section titles, column heads, hints, figures and their titles.
    void everyPageReadInBothLanguages() {
        step(QStringLiteral("the test screen"));
        QVERIFY(startApp(kStillPads));
        QVERIFY(reachTestScreen());
        struct Page {
            Control nav;
            QString english;
            QStringList zh;
            QStringList en;
        };
        const QList<Page> pages{
            {ui::navPollrate, QStringLiteral("Report-rate test"),
             {QStringLiteral("样本数"), QStringLiteral("次序"), QStringLiteral("时长（ms）"), QStringLiteral("引用手柄回报率时")},
             {QStringLiteral("Samples"), QStringLiteral("Index"), QStringLiteral("Interval (ms)"),
              QStringLiteral("To quote the pad's rate")}},
            {ui::navPace, QStringLiteral("Resolution test"),
             {QStringLiteral("测试轴"), QStringLiteral("样本数"), QStringLiteral("键值"), QStringLiteral("速度（/ms）"),
              QStringLiteral("速度：每毫秒键值的变化"), QStringLiteral("理论最大分辨率: ")},
             {QStringLiteral("Axis to test"), QStringLiteral("Samples"), QStringLiteral("Value"), QStringLiteral("Speed (/ms)"),
              QStringLiteral("Speed: change of the value"), QStringLiteral("Max resolution: ")}},
            {ui::navRumble, QStringLiteral("Rumble test"),
             {QStringLiteral("左扳机: 0.0 %"), QStringLiteral("右扳机: 0.0 %"), QStringLiteral("测试手柄：")},
             {QStringLiteral("Left trigger: 0.0 %"), QStringLiteral("Right trigger: 0.0 %"), QStringLiteral("Pad under test: ")}},
            {ui::navStick, QStringLiteral("Stick check"),
             {QStringLiteral("回中（漂移）"), QStringLiteral("松开摇杆"), QStringLiteral("平均偏移: ----"), QStringLiteral("阈值: 5.0 %")},
             {QStringLiteral("Centre (drift)"), QStringLiteral("Release the sticks"), QStringLiteral("Mean offset: ----"),
              QStringLiteral("Limit: 5.0 %")}},
            {ui::navButtons, QStringLiteral("Button check"),
             {QStringLiteral("扳机"), QStringLiteral("抖动"), QStringLiteral("没有按键抖动。"), QStringLiteral("体感传感器"),
              QStringLiteral("静止 0.0 %")},
             {QStringLiteral("Triggers"), QStringLiteral("Chatter"), QStringLiteral("No button chatters."),
              QStringLiteral("Motion sensors"), QStringLiteral("At rest 0.0 %")}},
        };
        for (const bool zh : {true, false}) {
            if (!zh) {
                step(QStringLiteral("English"));
                QVERIFY(press(ui::menu));
                QVERIFY(press(ui::languageSwitch));
                QVERIFY(waitFor(QStringLiteral("check box"), QStringLiteral("Chinese")));
                m_session.pressKeys({QStringLiteral("Escape")});
                QVERIFY(waitFor(QStringLiteral("page tab"), QStringLiteral("Controller tests")));
            }
            for (const Page& page : pages) {
                step(QStringLiteral("the page of ") + page.english + (zh ? QStringLiteral(", in Chinese") : QStringLiteral(", in English")));
                const Control nav{ui::button, zh ? page.nav.name : page.english};
                QVERIFY(openPage(nav));
                QVERIFY(settle());
                const QStringList names = namesShown();
                QStringList missing;
                for (const QString& text : zh ? page.zh : page.en)
                    if (std::none_of(names.cbegin(), names.cend(), [&](const QString& n) { return n.contains(text); }))
                        missing << text;
                if (!missing.isEmpty())
                    saveTree(QStringLiteral(".tree.txt"));
                QCOMPARE(missing, QStringList());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestE2eKeyboard)
#include "tst_e2e_keyboard.moc"
