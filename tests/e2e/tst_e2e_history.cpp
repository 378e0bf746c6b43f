// The run history end to end: runs listed in the drawer's History and compared, two copies of the
// app recording into one history at the same moment, and a history file another program holds.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"
#include "lock_holder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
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

    // Two copies of padbench at once, each on a screen of its own, with one history: a report-rate
    // run begun in both at the same moment is recorded by both, neither moves the history aside or
    // fails to write, and the History lists the runs of both.
    void twoCopiesRecordAtOnce() {
        step(QStringLiteral("the first copy, logged in, with an empty history"));
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QMap<QString, QString> env{{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                         {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                         {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                         {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                         {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}};
        QVERIFY(startApp(QStringLiteral("Pad A"), env));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("the second copy on a screen of its own, logged in by the first"));
        DesktopSession second;
        QString error;
        QVERIFY2(second.start(&error), qPrintable(error));
        const QString secondLog = QDir(m_artifacts).filePath(QStringLiteral("twoCopiesRecordAtOnce.second.console.log"));
        QVERIFY(launch(second, QStringLiteral("Pad B"), env, secondLog,
                       QDir(m_artifacts).filePath(QStringLiteral("twoCopiesRecordAtOnce.second.pads.log"))));
        const auto secondTree = [&] { return m_tree.snapshot(second.pid()); };
        const auto secondConsole = [&] {
            QFile file(secondLog);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        std::optional<AccessibleNode> secondBegin;
        QVERIFY(waitUntil([&] { return (secondBegin = find(secondTree(), ui::begin.role, exactly(ui::begin.name))).has_value(); },
                          60000));
        QVERIFY(find(secondTree(), QStringLiteral("label"), exactly(QStringLiteral("测试手柄：Pad B"))));

        step(QStringLiteral("Begin in both at once; both runs end and are recorded"));
        QVERIFY(press(ui::begin));
        second.click(secondBegin->extents.center());
        second.park();
        const QString started = QStringLiteral("Start subTask[duration]");
        QVERIFY(waitUntil([&] { return console().contains(started) && secondConsole().contains(started); }));
        QVERIFY(waitUntil(
            [&] {
                return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")) &&
                       find(secondTree(), QStringLiteral("label"),
                            QRegularExpression(QStringLiteral("^平均回报率: [0-9.]+ Hz$")));
            },
            90000));
        QVERIFY(waitForNoSampler());
        QVERIFY(waitUntil([&] { return childProcesses(second.pid(), "stickprobe").isEmpty(); }));
        for (const QString& said : {console(), secondConsole()}) {
            QVERIFY(!said.contains(QStringLiteral("Sampler run stopped")));
            QVERIFY2(!said.contains(QStringLiteral("could not be written to the history")), qPrintable(said.right(1500)));
            QVERIFY2(!said.contains(QStringLiteral("moved aside")), qPrintable(said.right(1500)));
            QVERIFY2(!said.contains(QStringLiteral("run history is busy")), qPrintable(said.right(1500)));
        }
        dismissNotice();

        step(QStringLiteral("the first copy's History lists both runs"));
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        const QRegularExpression run(QStringLiteral("^[-0-9: ]+, Pad ([AB]), 回报率测试, [0-9.]+ Hz$"));
        QStringList listed;
        QVERIFY(waitUntil([&] {
            listed.clear();
            for (const AccessibleNode& node : tree())
                if (node.role == QStringLiteral("check box") && run.match(node.name).hasMatch())
                    listed << run.match(node.name).captured(1);
            return listed.size() == 2;
        }));
        listed.sort();
        QCOMPARE(listed, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // One history file in the data folder (the app's own folder, named after its program), and
        // nothing moved aside beside it.
        QStringList files;
        for (QDirIterator it(dataHome.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QFileInfo(it.next()).fileName();
        QVERIFY2(files.contains(QStringLiteral("history.sqlite")), qPrintable(files.join(u' ')));
        QCOMPARE(files.filter(QStringLiteral(".damaged.")), QStringList());
        second.stopProgram();
    }

    // Another program holds the history file so that nobody else may read it: a run finished
    // meanwhile is kept, a notice says the file is in use, the History says it cannot read the runs
    // instead of showing none; once the other program lets go, the kept run is written and listed,
    // and nothing was moved aside.
    void historyHeldByAnotherProgram() {
        step(QStringLiteral("a history with one run"));
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QMap<QString, QString> env{{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                         {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                         {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                         {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                         {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}};
        const auto runToTheEnd = [&] {
            return press(ui::begin) && waitForConsole(QStringLiteral("Start subTask[duration]")) &&
                   waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }, 90000) &&
                   waitForNoSampler();
        };
        QVERIFY(startApp(QStringLiteral("Pad A"), env));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(runToTheEnd());
        QString path;
        QVERIFY(waitUntil([&] {
            for (QDirIterator it(dataHome.path(), {QStringLiteral("history.sqlite")}, QDir::Files,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                path = it.next();
            return !path.isEmpty();
        }));
        m_session.stopProgram();

        step(QStringLiteral("another program holds the file; a run finishes"));
        LockHolder other;
        QVERIFY(other.start(path, QStringLiteral("exclusive")));
        QVERIFY(startApp(QStringLiteral("Pad A"), env));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[duration]")));
        bool told = false;
        QVERIFY(waitUntil(
            [&] {
                told = told || notice().contains(QStringLiteral("记录文件正被其他程序使用"));
                return told && figure(ui::rateFigure).endsWith(QStringLiteral(" Hz"));
            },
            90000));
        QVERIFY(waitForConsole(QStringLiteral("a finished run is kept until it is free (1 kept)")));
        QVERIFY(waitForNoSampler());
        dismissNotice();

        step(QStringLiteral("the History says it cannot read the runs"));
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^记录未能读取（.*locked"))));
        QVERIFY(settle());
        window().save(QDir(m_artifacts).filePath(QStringLiteral("history-busy-zh.png")));

        step(QStringLiteral("the other program lets go: the kept run is written and listed"));
        QVERIFY(other.release());
        QVERIFY(waitForConsole(QStringLiteral("The run history is free again")));
        const QRegularExpression run(QStringLiteral("^[-0-9: ]+, Pad A, 回报率测试, [0-9.]+ Hz$"));
        // The first run, the other program's copy of it, and the kept run.
        QVERIFY(waitUntil([&] {
            const QList<AccessibleNode> nodes = tree();
            return std::count_if(nodes.begin(), nodes.end(), [&](const AccessibleNode& node) {
                       return node.role == QStringLiteral("check box") && run.match(node.name).hasMatch();
                   }) == 3;
        }));
        QVERIFY(!find(tree(), QStringLiteral("label"), QRegularExpression(QStringLiteral("^记录未能读取"))));
        QVERIFY(!console().contains(QStringLiteral("could not be written")));
        QStringList files;
        for (QDirIterator it(dataHome.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QFileInfo(it.next()).fileName();
        QCOMPARE(files.filter(QStringLiteral(".damaged.")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestE2eHistory)
#include "tst_e2e_history.moc"
