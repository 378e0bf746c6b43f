// The app's frame end to end: a first start with a code login to the drawer's exit, the language and
// theme kept across a restart, and the default build with its own local account service.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>

class TestE2eShell : public EndToEndCase {
    Q_OBJECT

private slots:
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
        QVERIFY(chooseLanguageAndTheme(1));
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
        // Every thread of the app (its input worker, the samplers' output readers, Qt's) had ended
        // when main() returned: none is left for exit handlers and static destructors to meet.
        const std::optional<QStringList> threads = appThreadsAtExit();
        QVERIFY2(threads.has_value(), "main() did not return");
        QVERIFY2(threads->isEmpty(), qPrintable(threads->join(QStringLiteral(", "))));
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
        QVERIFY(chooseLanguageAndTheme(2));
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
        // "code|<phone>|<code>|<seconds it is valid>"
        const QString codeLine = QStringLiteral("^code\\|") + kPhone + QStringLiteral("\\|([0-9]+)\\|[0-9]+$");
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
};

QTEST_GUILESS_MAIN(TestE2eShell)
#include "tst_e2e_shell.moc"
