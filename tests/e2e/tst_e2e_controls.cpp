// The rumble page, the stick check and the button check end to end.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace {

const QString kKernelMapping =
    QStringLiteral(",Kernel Pad,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,a:b0,b:b1,");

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

} // namespace

class TestE2eControls : public EndToEndCase {
    Q_OBJECT

private slots:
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
        // While the page is shown the input worker reads the pads every 0.5 ms, and the page says so
        // beside the chatter rule.
        QVERIFY(QTest::qWaitFor([&] { return console().contains(QStringLiteral("Input pump every 0.5 ms")); }, 20000));
        QVERIFY(waitFor(QStringLiteral("label"),
                        QRegularExpression(QStringLiteral("^同一按键在 30.ms 内松开又按下即为抖动。本页每 0\\.5.ms 读取一次手柄"))));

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

        step(QStringLiteral("another page: the input worker back at its normal pace"));
        QVERIFY(openPage(ui::navRumble, false));
        QVERIFY(QTest::qWaitFor([&] { return console().contains(QStringLiteral("Input pump every 10 ms")); }, 20000));
    }
};

QTEST_GUILESS_MAIN(TestE2eControls)
#include "tst_e2e_controls.moc"
