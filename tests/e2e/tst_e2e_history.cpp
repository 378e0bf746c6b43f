// The run history end to end: runs listed in the drawer's History, compared, and opened again, two
// copies of the app recording into one history at the same moment, and a history file another
// program holds.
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

namespace {

// The history view's controls.
const Control open{ui::button, QStringLiteral("打开")};
const Control compare{ui::button, QStringLiteral("对比")};
const Control back{ui::button, QStringLiteral("返回")};
const Control viewDistribution{ui::button, QStringLiteral("查看分布")};

// What a screen reader reads of the distribution view's figures: the standard class with its
// caption, the floor line and its warnings, the figure rows ("中位回报率: 500.000 Hz"; the
// outliers' row is left out, since the report-rate page's card under the view has one of its own)
// and the two clocks' box.
const QRegularExpression distributionFigure(QStringLiteral(
    "^([0-9]+ Hz, 标准档位.*|测量底限.*|本机测量循环.*|采样程序曾停顿.*|"
    "(中位回报率|偏差|中位数|P1 分位|P99 分位|标准差|抖动|稳定度.*|过长间隔.*|过短间隔.*): .*|两个时钟.*)$"));

} // namespace

class TestE2eHistory : public EndToEndCase {
    Q_OBJECT

    // The distribution figures that show, in their order on the screen.
    QStringList distributionFigures() const {
        QStringList figures;
        for (const AccessibleNode& node : tree())
            if (node.role == QStringLiteral("label") && distributionFigure.match(node.name).hasMatch())
                figures << node.name;
        return figures;
    }

    // The history's rows as their tick boxes read, newest first; `pattern` picks the rows.
    QList<AccessibleNode> historyRows(const QRegularExpression& pattern) const {
        QList<AccessibleNode> rows;
        for (const AccessibleNode& node : tree())
            if (node.role == QStringLiteral("check box") && pattern.match(node.name).hasMatch())
                rows << node;
        std::sort(rows.begin(), rows.end(),
                  [](const AccessibleNode& a, const AccessibleNode& b) { return a.extents.y() < b.extents.y(); });
        return rows;
    }

    // Ticks the row whose tick box reads `name`, presses Open, and waits for `shown` in the view
    // that opens.
    bool openRow(const QString& name, const QString& role, const QRegularExpression& shown) {
        const auto row = waitFor(QStringLiteral("check box"), exactly(name));
        if (!row)
            return false;
        m_session.click(row->extents.center());
        m_session.park();
        return press(open) && waitFor(role, shown).has_value();
    }
    // Back from a view opened from the history, and the row untaken again.
    bool closeRow(const QString& name) {
        if (!press(back))
            return false;
        const auto row = waitFor(QStringLiteral("check box"), exactly(name));
        if (!row)
            return false;
        m_session.click(row->extents.center());
        m_session.park();
        return true;
    }

private slots:
    // Two report-rate runs, one of each of two pads (1000 and 250 reports a second), kept in a
    // history of this function's own: the drawer's History lists both by their median rates and
    // classes, how each was timed and its count; the two ticked and compared show how each was
    // made and both rates side by side, the older run first.
    void historyComparesTwoRuns() {
        step(QStringLiteral("two pads at 1000 and 250 reports a second, an empty history"));
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QVERIFY(
            startApp(QStringLiteral("Pad A,Pad B"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                     {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000,250")},
                                                     {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                     {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                                     {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        // Begin, and the run to its end: the rate figure changes and the sampler is gone.
        const auto runToTheEnd = [&](int runs) {
            return press(ui::begin) &&
                   QTest::qWaitFor([&] { return console().count(QStringLiteral("Start subTask[duration]")) == runs; },
                                   30000) &&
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
        // A run is read from its tick box: date, pad, test, what it measured and how, newest first.
        const QRegularExpression run(QStringLiteral(
            "^[-0-9: ]+, Pad ([AB]), 回报率测试, 中位 [0-9.]+ Hz · 标准档位 ([0-9]+) Hz, 摇杆移动 · [0-9 /]+ 个样本$"));
        QList<AccessibleNode> listed;
        QVERIFY(waitUntil([&] { return (listed = historyRows(run)).size() == 2; }));
        QCOMPARE(run.match(listed[0].name).captured(1), QStringLiteral("B"));
        QCOMPARE(run.match(listed[1].name).captured(1), QStringLiteral("A"));
        // The class of each pad's rate, whatever this machine's stalls did to the mean.
        QCOMPARE(run.match(listed[0].name).captured(2), QStringLiteral("250"));
        QCOMPARE(run.match(listed[1].name).captured(2), QStringLiteral("1000"));

        step(QStringLiteral("both ticked and compared"));
        for (const AccessibleNode& node : listed)
            m_session.click(node.extents.center());
        m_session.park();
        QVERIFY(press(compare));
        QVERIFY(waitForConsole(QStringLiteral("Runs compared, bunchedIntervals")));
        // The comparison reads row by row: how each was made, then the two runs and their difference.
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("方式: 摇杆移动 | 摇杆移动")));
        QVERIFY(waitFor(QStringLiteral("label"),
                        QRegularExpression(QStringLiteral("^中位回报率: [0-9.]+ Hz \\| [0-9.]+ Hz, -[0-9.]+ Hz$"))));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("标准档位: 1000 Hz | 250 Hz, -750 Hz")));
        // The same method: no note.
        QVERIFY(!console().contains(QStringLiteral("Runs compared, note")));

        step(QStringLiteral("the older run at about 1000 Hz, the newer at about 250 Hz"));
        const QRegularExpression titles(QStringLiteral("Runs compared: [-0-9: ]+ · Pad A \\| [-0-9: ]+ · Pad B\\n"));
        QVERIFY2(titles.match(console()).hasMatch(), qPrintable(console().right(1500)));
        const QRegularExpressionMatch medians =
            QRegularExpression(
                QStringLiteral("Runs compared, medianRateHz: ([0-9.]+) Hz \\| ([0-9.]+) Hz \\| (-[0-9.]+) Hz"))
                .match(console());
        QVERIFY2(medians.hasMatch(), qPrintable(console().right(1500)));
        // The median stays near the pad's rate whatever this VM's stalls do (they move the mean; seen:
        // 1010.2 Hz for the 1000 Hz pad, the sampler timing the stick's events); its class is exact.
        QVERIFY2(std::abs(medians.captured(1).toDouble() - 1000.0) <= 50.0, qPrintable(medians.captured(1)));
        QVERIFY2(std::abs(medians.captured(2).toDouble() - 250.0) <= 12.5, qPrintable(medians.captured(2)));
        QVERIFY(std::abs(medians.captured(3).toDouble() -
                         (medians.captured(2).toDouble() - medians.captured(1).toDouble())) <= 0.0015);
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

    // A run of every kind, each made on its page, in one history kept across a restart: the list
    // says what each measured as its page did, and each opens again showing its page's figures (a
    // report-rate run timed at rest with both clocks and its floor line, a pace run, a stick's
    // centre, a button check with a bounce).
    void historyReopensEachKind() {
        step(QStringLiteral("a pad with a motion sensor at 500 reports a second, its stick moving in the sampler"));
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QVERIFY(
            startApp(QStringLiteral("Rest Pad"), {{QStringLiteral("PADSHIM_SENSORS"), QStringLiteral("0")},
                                                  {QStringLiteral("PADSHIM_SENSOR_RATE"), QStringLiteral("500")},
                                                  {QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                  {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                                  {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                  {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                                  {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("a report-rate run at rest, and the figures of its distribution view"));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[sensor]")));
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }, 90000));
        QVERIFY(waitForNoSampler());
        dismissNotice();
        QVERIFY(press(viewDistribution));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^两个时钟"))));
        const QStringList pageFigures = distributionFigures();
        const auto pageMedian =
            find(tree(), QStringLiteral("label"), QRegularExpression(QStringLiteral("^中位回报率: ")));
        const auto pageClass =
            find(tree(), QStringLiteral("label"), QRegularExpression(QStringLiteral("^[0-9]+ Hz, ")));
        QVERIFY(pageMedian && pageClass);
        QVERIFY2(pageFigures.size() >= 13, qPrintable(pageFigures.join(u'\n')));
        QVERIFY2(pageClass->name.contains(QStringLiteral("按手柄自身时钟")), qPrintable(pageClass->name));
        m_session.pressKeys({QStringLiteral("Escape")});
        QVERIFY(waitUntil([&] { return distributionFigures().isEmpty(); }));

        step(QStringLiteral("a pace run of 500 samples and its figures"));
        openPacePage();
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());
        QMap<QString, QString> pace;
        for (const QString& title : {QStringLiteral("最小步长"), QStringLiteral("最大步长"), QStringLiteral("平均步长"),
                                     QStringLiteral("理论最大分辨率"), QStringLiteral("平均分辨率")})
            pace.insert(title, figure(title));
        QVERIFY2(!pace.value(QStringLiteral("平均步长")).isEmpty() &&
                     pace.value(QStringLiteral("平均步长")) != QStringLiteral("----"),
                 qPrintable(pace.value(QStringLiteral("平均步长"))));
        dismissNotice();

        step(QStringLiteral("the left stick's centre, resting in the app"));
        QVERIFY(openPage(ui::navStick, false));
        QVERIFY(press(ui::leftCentreBegin));
        const QRegularExpression centre(
            QStringLiteral("Stick check: left stick centre: mean ([0-9.]+) %, max ([0-9.]+) %, no drift"));
        QVERIFY(QTest::qWaitFor([&] { return centre.match(console()).hasMatch(); }, 30000));
        const QRegularExpressionMatch drift = centre.match(console());

        step(QStringLiteral("the app again, a pad that presses A, bounces Y and pulls its left trigger"));
        m_session.stopProgram();
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString go = goDir.filePath(QStringLiteral("go"));
        const QStringList script{QStringLiteral("go:") + go,  QStringLiteral("0.b0=1"), QStringLiteral("w80"),
                                 QStringLiteral("0.b0=0"),    QStringLiteral("w80"),    QStringLiteral("0.b3^1"),
                                 QStringLiteral("w80"),       QStringLiteral("0.b3=0"), QStringLiteral("w80"),
                                 QStringLiteral("0.4=32767"), QStringLiteral("w80"),    QStringLiteral("0.4=-32768")};
        QVERIFY(startApp(QStringLiteral("Korvan Pad"),
                         {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("padbench-e2e")},
                          {QStringLiteral("PADSHIM_SCRIPT"), script.join(u';')},
                          {QStringLiteral("XDG_DATA_HOME"), dataHome.path()}}));
        QVERIFY(reachTestScreen());
        QVERIFY(openPage(ui::navButtons, false));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("已检测 3 / 17")));
        QVERIFY(waitForConsole(QStringLiteral("Button check: chatter on Y (1 in all on it)")));
        // Reset ends the check: it goes into the history.
        QVERIFY(press(ui::reset));

        step(QStringLiteral("the drawer's History lists the four runs, each as its page had it"));
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        const QString median = pageMedian->name.section(QStringLiteral(": "), 1);
        const QString standard = pageClass->name.section(u',', 0, 0);
        const QStringList expected{
            QStringLiteral("Korvan Pad, 按键检测, 已检测 3 / 17, 抖动 1"),
            QStringLiteral("Rest Pad, 摇杆检测 · 左摇杆, 最大偏移 %1 % · 无漂移, 回中（漂移） · 平均偏移 %2 %")
                .arg(drift.captured(2), drift.captured(1)),
            QStringLiteral("Rest Pad, 分辨率测试, 平均步长 %1 · 平均分辨率 %2, 左摇杆 X · 500 个样本")
                .arg(pace.value(QStringLiteral("平均步长")), pace.value(QStringLiteral("平均分辨率"))),
            QStringLiteral("Rest Pad, 回报率测试, 中位 %1 · 标准档位 %2, 静置（传感器） · 手柄时钟 · 1000 个样本")
                .arg(median, standard),
        };
        const QRegularExpression anyRun(QStringLiteral("^[-0-9]+ [0-9]+:[0-9]+, "));
        QList<AccessibleNode> rows;
        QVERIFY(waitUntil([&] { return (rows = historyRows(anyRun)).size() == 4; }));
        QStringList names;
        for (const AccessibleNode& row : rows)
            names << row.name.section(QStringLiteral(", "), 1);
        QCOMPARE(names, expected);

        step(QStringLiteral("the report-rate run opened: its distribution view as the page showed it"));
        QVERIFY(openRow(rows[3].name, QStringLiteral("label"), QRegularExpression(QStringLiteral("^两个时钟"))));
        QCOMPARE(distributionFigures(), pageFigures);
        QVERIFY(closeRow(rows[3].name));

        step(QStringLiteral("the pace run opened: the large chart with the page's figures"));
        QVERIFY(openRow(rows[2].name, QStringLiteral("label"), QRegularExpression(QStringLiteral("^最小步长: "))));
        for (auto it = pace.cbegin(); it != pace.cend(); ++it)
            QVERIFY2(waitFor(QStringLiteral("label"), it.key() + QStringLiteral(": ") + it.value(), 5000),
                     qPrintable(it.key()));
        QVERIFY(closeRow(rows[2].name));

        step(QStringLiteral("the stick check opened: the left stick's panel"));
        QVERIFY(
            openRow(rows[1].name, QStringLiteral("chart"), QRegularExpression(QStringLiteral("^摇杆检测 · 左摇杆, "))));
        QVERIFY(closeRow(rows[1].name));

        step(QStringLiteral("the button check opened: its summary and the bounce"));
        QVERIFY(openRow(rows[0].name, QStringLiteral("label"), exactly(QStringLiteral("已检测 3 / 17"))));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("抖动 1 次：Y ×1"), 5000));
        QVERIFY(closeRow(rows[0].name));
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
        const QRegularExpression run(QStringLiteral("^[-0-9: ]+, Pad ([AB]), 回报率测试, 中位 "));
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
        const QRegularExpression run(QStringLiteral("^[-0-9: ]+, Pad A, 回报率测试, 中位 "));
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
