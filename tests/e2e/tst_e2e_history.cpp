// The run history end to end: runs listed in the drawer's History and compared.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

class TestE2eHistory : public EndToEndCase {
    Q_OBJECT

private slots:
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

QTEST_GUILESS_MAIN(TestE2eHistory)
#include "tst_e2e_history.moc"
