// The report-rate page end to end: runs that cannot start, the picked pad of two and one pulled out,
// a pad timed at rest by its motion sensor, and a run that outlives a visit to another page.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestE2ePollrate : public EndToEndCase {
    Q_OBJECT

private slots:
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
        // The list follows the run on a beat of its own (at most 30 steps a second): it brings the
        // last row into view, with its value, a moment after the run is complete, later still on a
        // busy machine.
        QStringList finished;
        const QRegularExpression lastRow(QStringLiteral("^1000: [0-9.]+ ms"));
        QVERIFY2(waitUntil([&] {
                     finished = rows();
                     return !finished.isEmpty() && lastRow.match(finished.last()).hasMatch();
                 }),
                 qPrintable(finished.join(u'|')));

        step(QStringLiteral("to the rumble page and back"));
        QVERIFY(openPage(ui::navRumble));
        QVERIFY(openPage(ui::navPollrate, false));
        QCOMPARE(figure(ui::rateFigure), rate);
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the same rows, down to the last one"));
        // The new page shows the rows the run ended with, as when the page was left.
        QVERIFY2(waitUntil([&] { return rows() == finished; }),
                 qPrintable(rows().join(u'|') + QStringLiteral(" against ") + finished.join(u'|')));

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
        // The new page's list makes its rows as it is first laid out, after the page itself.
        QVERIFY(waitUntil([&] { return rowsFilled(); }));
        QVERIFY(shows(ui::begin));
        QVERIFY(samplers().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestE2ePollrate)
#include "tst_e2e_pollrate.moc"
