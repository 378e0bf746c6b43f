// The real stickprobe binary, driven through virtual pads: command line, protocol, the modes,
// how reports are counted and timed, controllers and the ways a run ends.
#include "probe_runner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// stderr without the priority diagnostics, which depend on who runs the tests.
QByteArray withoutPriorityLine(const QByteArray& err) {
    QByteArray kept;
    for (const QByteArray& line : err.split('\n'))
        if (!line.isEmpty() && !line.startsWith("Failed to set priority class: ") &&
            !line.startsWith("Priority class granted: "))
            kept += line + '\n';
    return kept;
}

QList<int> field(const QByteArrayList& lines, int index) {
    QList<int> values;
    for (const QByteArray& line : lines)
        values << line.split('|').value(index).toInt();
    return values;
}

// The intervals of the data lines of a duration run, in order.
QList<double> intervals(const QByteArrayList& lines) {
    QList<double> values;
    for (const QByteArray& line : lines)
        values << line.split('|').value(2).toDouble();
    return values;
}

double median(QList<double> values) {
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "floor|<median µs>|<p99 µs>|<max µs>|<counter Hz>|<priority granted>|<priority asked>": present
// once, well formed and ordered; on Linux the sampler asks for nice -20 and has some nice value.
void checkFloor(const QByteArray& out) {
    static const QRegularExpression grammar(
        R"(^floor\|(\d+\.\d{3})\|(\d+\.\d{3})\|(\d+\.\d{3})\|(\d+)\|(nice-?\d+)\|(nice-20)$)");
    QByteArrayList floors;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("floor|"))
            floors << line;
    QCOMPARE(floors.size(), 1);
    const auto m = grammar.match(QString::fromLatin1(floors.first()));
    QVERIFY2(m.hasMatch(), floors.first());
    const double med = m.captured(1).toDouble(), p99 = m.captured(2).toDouble(), max = m.captured(3).toDouble();
    QVERIFY2(med > 0.0 && med <= p99 && p99 <= max * 1.01, floors.first());
    QVERIFY(m.captured(4).toULongLong() > 0);
    // The class the process has: what the kernel reports for it now.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && nice == -20)
        QCOMPARE(m.captured(5), QStringLiteral("nice-20"));
}

// The values of `pad`'s `axis` that the virtual pad set, in order, from its tick log.
QList<int> tickValues(const QString& tickLog, int pad, int axis) {
    QFile f(tickLog);
    QList<int> values;
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QByteArrayList w = line.split(' ');
        if (w.size() == 5 && w[0] == "set" && w[2].toInt() == pad && w[3].toInt() == axis)
            values << w[4].toInt();
    }
    return values;
}

// How many values of `pad`'s `axis` SDL's first update that applied any of them applied: the
// reports of the sampler's first pump with reports.
int firstUpdateValues(const QString& tickLog, int pad, int axis) {
    QFile f(tickLog);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    QByteArray first;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QByteArrayList w = line.split(' ');
        if (w.size() != 6 || w[0] != "apply" || w[2].toInt() != pad || w[3].toInt() != axis)
            continue;
        if (first.isEmpty())
            first = w[5];
        count += w[5] == first;
    }
    return count;
}

} // namespace

class TestStickprobe : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString shimLog() const { return dir_.filePath(QString("shim-%1.log").arg(QTest::currentDataTag())); }

    bool waitForShimLog(const QByteArray& needle, int timeoutMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            QFile f(shimLog());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void arguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no arguments") << QStringList{} << QByteArray() << QByteArray("fail|1\n") << 1;
        QTest::newRow("mode only") << QStringList{"duration"} << QByteArray() << QByteArray("fail|1\n") << 1;
        QTest::newRow("resolution without axis")
            << QStringList{"resolution", "5"} << QByteArray() << QByteArray("fail|1\n") << 1;
        QTest::newRow("unknown mode") << QStringList{"abc", "5"} << QByteArray("start|0\nabc\n") << QByteArray() << 0;
        QTest::newRow("mode is case-sensitive")
            << QStringList{"Duration", "5"} << QByteArray("start|0\nDuration\n") << QByteArray() << 0;
    }
    void arguments() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, exitCode);
        ProbeRunner probe({{"PADSHIM_LOG", shimLog()}});
        const ProbeResult r = probe.run(args);
        QVERIFY(r.finished);
        QCOMPARE(r.out, out);
        QCOMPARE(withoutPriorityLine(r.err), err);
        QCOMPARE(r.exitCode, exitCode);
        // An unknown mode never starts SDL, so no pad is ever attached.
        QVERIFY(!QFile::exists(shimLog()));
    }

    // Without the right to raise its priority the sampler says so, with the error code, and runs on.
    void priorityRefused() {
        if (geteuid() != 0)
            QSKIP("needs root to run the sampler as another user");
        QProcess p;
        p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", STICKPROBE_PATH, "abc", "1"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.readAllStandardError(), QByteArray("Failed to set priority class: 13\n"));
        QCOMPARE(p.readAllStandardOutput(), QByteArray("start|0\nabc\n"));
        QCOMPARE(p.exitCode(), 0);
    }

    void fullDurationRun() {
        const int count = 40;
        ProbeRunner probe({{"PADSHIM_SCRIPT", axisScript(ramp(count + 10))}});
        const ProbeResult r = probe.run({"duration", QString::number(count)});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(withoutPriorityLine(r.err), QByteArray());
        const QString pad = padIdentities("Virtual Pad").value(0);
        QVERIFY2(r.out.startsWith("start|0\nduration test\npad|" + pad.toLatin1() + "\n|0|"), r.out.left(120));
        QVERIFY2(r.out.endsWith("\nexit|0"), r.out.right(30));
        QVERIFY2(r.out.contains("\nfloor|"), r.out.right(80));
        QVERIFY(r.out.lastIndexOf("\nfloor|") > r.out.lastIndexOf("\n|"));
        checkFloor(r.out);

        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), count);
        static const QRegularExpression grammar(R"(^\|(\d+)\|(\d+\.\d{6})$)");
        for (int i = 0; i < count; ++i) {
            const auto m = grammar.match(QString::fromLatin1(lines[i]));
            QVERIFY2(m.hasMatch(), lines[i]);
            QCOMPARE(m.captured(1).toInt(), i);
            QVERIFY(m.captured(2).toDouble() > 0.0);
        }
    }

    // Latency mode: the clock line, then every button change of the measured pad (the first to
    // press one; the other pad's presses are ignored) with the counter's ns of the pump that
    // brought it, in order, on the app's clock; the run ends after its count.
    void latencyButtonChanges() {
        const QString script = "w50;1.b3=1;w30;0.b0=1;w30;1.b3=0;w30;0.b0=0;w30;1.b1=1;w30;0.b2=1;w30;1.b1=0";
        ProbeRunner probe({{"PADSHIM_PADS", "Pad A,Pad B"}, {"PADSHIM_SCRIPT", script}});
        const ProbeResult r = probe.run({"latency", "4"});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        const QStringList ids = padIdentities("Pad A,Pad B");
        QVERIFY2(r.out.startsWith("start|0\nlatency test\nclock|"), r.out.left(120));
        QCOMPARE(r.tagged("pad|"), QByteArrayList{"pad|" + ids[1].toLatin1()});
        QVERIFY(r.out.endsWith("\nexit|0"));
        const QByteArrayList clock = r.tagged("clock|");
        QCOMPARE(clock.size(), 1);
        const QList<QByteArray> c = clock[0].split('|');
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[1], QByteArray("1000000000"));
        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), 4);
        static const QRegularExpression grammar(R"(^\|(\d+)\|(\d+)\|([01])\|(\d+)$)");
        // Pad B's button 3 was pressed first: pad B is measured, pad A's buttons never show.
        const QList<std::pair<int, int>> expected{{3, 1}, {3, 0}, {1, 1}, {1, 0}};
        qint64 last = c[2].toLongLong();
        int i = 0;
        for (const QByteArray& line : lines) {
            const auto m = grammar.match(QString::fromLatin1(line));
            QVERIFY2(m.hasMatch(), line);
            QCOMPARE(m.captured(1).toInt(), i);
            QCOMPARE(m.captured(2).toInt(), expected[i].first);
            QCOMPARE(m.captured(3).toInt(), expected[i].second);
            QVERIFY(m.captured(4).toLongLong() >= last);
            last = m.captured(4).toLongLong();
            ++i;
        }
    }

    // Without --pad the first pad whose chosen axis moves is measured, here the second one; the
    // other pad's movements (here interleaved with it) are ignored. Every line carries that pad's
    // positions, read when the event is processed; other axes of either pad lock onto nothing.
    void lockOntoFirstMovingPad() {
        QStringList steps{"w20", "0.1=-111", "1.1=-300", "1.2=55", "1.3=-7", "w20"};
        QList<int> sent;
        for (int i = 0; i < 24; ++i) {
            const int pad = 1 - i % 2;
            sent << 1000 + 250 * i;
            steps << QString("%1.0=%2").arg(pad).arg(sent.last()) << "w12";
        }
        ProbeRunner probe({{"PADSHIM_PADS", "Pad A,Pad B"}, {"PADSHIM_SCRIPT", steps.join(';')}});
        const ProbeResult r = probe.run({"resolution", "12", "0"});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        const QStringList ids = padIdentities("Pad A,Pad B");
        QCOMPARE(ids.size(), 2);
        QVERIFY2(r.out.startsWith("start|0\nresolution test\npad|" + ids[1].toLatin1() + '\n'), r.out.left(120));
        QVERIFY(r.out.endsWith("\nexit|0"));
        QCOMPARE(r.tagged("pad|").size(), 1);
        checkFloor(r.out);

        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), 12);
        static const QRegularExpression grammar(R"(^\|(\d+)\|(-?\d+)\|(-?\d+)\|(-?\d+)\|(-?\d+)\|(\d+\.\d{6})$)");
        for (int i = 0; i < 12; ++i) {
            QVERIFY2(grammar.match(QString::fromLatin1(lines[i])).hasMatch(), lines[i]);
            const QByteArray expected = '|' + QByteArray::number(i) + '|' + QByteArray::number(sent[2 * i]) + "|-300|55|-7|";
            QVERIFY2(lines[i].startsWith(expected), lines[i] + " expected " + expected);
        }
    }

    // Two or three pads report at one rate, evenly interleaved: the run measures one of them, so
    // its intervals are one pad's period, not a fraction of it, and there are fewer lines than
    // that pad's reports. (A lower bound on the median only: stalls make intervals longer.)
    void interleavedPadsMeasureOne_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QString>("rates");
        QTest::newRow("two pads") << "A,B" << "500,500";
        QTest::newRow("three pads") << "A,B,C" << "500,500,500";
    }
    void interleavedPadsMeasureOne() {
        QFETCH(QString, pads);
        QFETCH(QString, rates);
        const int ticks = 300;
        ProbeRunner probe({{"PADSHIM_PADS", pads},
                           {"PADSHIM_RATE", rates},
                           {"PADSHIM_TICKS", QString::number(ticks)},
                           {"PADSHIM_LOG", shimLog()}});
        probe.start({"duration", "100000"});
        QVERIFY(waitForShimLog("script_done"));
        QTest::qWait(300);
        probe.interrupt();
        const ProbeResult r = probe.finish();
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.tagged("pad|").size(), 1);
        QVERIFY(padIdentities(pads).contains(QString::fromLatin1(r.tagged("pad|").first().mid(4))));
        checkFloor(r.out);
        const QList<double> values = intervals(r.dataLines());
        QVERIFY2(!values.isEmpty() && values.size() < ticks, QByteArray::number(values.size()));
        const double onePad = 2.0 * 0.975;
        QVERIFY2(median(values) > 0.75 * onePad, QByteArray::number(median(values)));
    }

    // --pad names the pad to measure: here the second, slower one, beside a fast one that moves
    // first. "pad|" comes before any data line, the rate is the named pad's.
    void namedPad_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("duration") << QStringList{"duration", "60"};
        QTest::newRow("resolution") << QStringList{"resolution", "60", "0"};
    }
    void namedPad() {
        QFETCH(QStringList, args);
        const QStringList ids = padIdentities("Fast,Slow");
        QCOMPARE(ids.size(), 2);
        ProbeRunner probe({{"PADSHIM_PADS", "Fast,Slow"}, {"PADSHIM_RATE", "1000,250"}});
        const ProbeResult r = probe.run(args + QStringList{"--pad", ids[1]});
        QCOMPARE(r.exitCode, 0);
        const QByteArray head = "start|0\n" + args[0].toLatin1() + " test\npad|" + ids[1].toLatin1() + "\n|0|";
        QVERIFY2(r.out.startsWith(head), r.out.left(160));
        QVERIFY(r.out.endsWith("\nexit|0"));
        QCOMPARE(r.tagged("pad|").size(), 1);
        QCOMPARE(r.dataLines().size(), 60);
        checkFloor(r.out);
        if (args[0] == "duration") {
            const double slowPad = 4.0 * 0.975;
            const double m = median(intervals(r.dataLines()));
            QVERIFY2(m > 0.75 * slowPad, QByteArray::number(m));
        }
    }

    // A named pad that is not connected, or is no game controller: its line, exit code 4, no
    // data, no floor. A name that could break a line is echoed only in its cleaned form.
    void namedPadMissing_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QByteArray>("echoed");
        QTest::newRow("unknown, duration") << "A,B" << QStringList{"duration", "10"} << "0300abcd/#0" << QByteArray("0300abcd/#0");
        QTest::newRow("unknown, resolution")
            << "A" << QStringList{"resolution", "10", "1"} << "0300abcd/#0" << QByteArray("0300abcd/#0");
        QTest::newRow("no device at all") << "" << QStringList{"duration", "10"} << "x/#0" << QByteArray("x/#0");
        QTest::newRow("line breaker") << "A" << QStringList{"duration", "10"} << "a\n|0|1.0|b" << QByteArray("a__0_1.0_b");
    }
    void namedPadMissing() {
        QFETCH(QString, pads);
        QFETCH(QStringList, args);
        QFETCH(QString, pad);
        QFETCH(QByteArray, echoed);
        ProbeRunner probe({{"PADSHIM_PADS", pads}, {"PADSHIM_RATE", "500,500"}});
        const ProbeResult r = probe.run(args + QStringList{"--pad", pad}, 20000);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 4);
        QCOMPARE(r.out, "start|0\n" + args[0].toLatin1() + " test\nnopad|" + echoed + '\n');
    }

    // A named device that is there but is no game controller: the answer of a run that finds no
    // usable device, exit code 3, so that the app says the device cannot be used.
    void namedPlainJoystick() {
        const QString pad = padIdentities(QStringLiteral("Stick:joy,A")).value(0);
        QVERIFY(!pad.isEmpty());
        ProbeRunner probe({{"PADSHIM_PADS", "Stick:joy,A"}, {"PADSHIM_RATE", "500,500"}});
        const ProbeResult r = probe.run(QStringList{"duration", "10", "--pad", pad}, 20000);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QByteArray("start|0\nduration test\n"));
        QVERIFY(r.err.contains("Not a game controller: Stick"));
    }

    // The measured pad unplugged mid-run: "gone|" and exit code 5 at once, although another pad is
    // still there; in duration mode the first of the 30 moves only set the reference. The only
    // pad unplugged before it ever moved ends the run the same way.
    void measuredPadUnplugged_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("lines");
        QTest::newRow("duration") << "A,B" << QStringList{"duration", "1000"} << 30 << 29;
        QTest::newRow("resolution") << "A,B" << QStringList{"resolution", "1000", "0"} << 30 << -1;
        QTest::newRow("before any movement") << "A" << QStringList{"duration", "1000"} << 0 << 0;
    }
    void measuredPadUnplugged() {
        QFETCH(QString, pads);
        QFETCH(QStringList, args);
        QFETCH(int, moves);
        QFETCH(int, lines);
        QStringList steps{"w50"};
        for (int i = 1; i <= moves; ++i)
            steps << QString("0.0=%1").arg(100 * i) << "w5";
        steps << "w50" << "detach0" << "w60000";
        ProbeRunner probe({{"PADSHIM_PADS", pads}, {"PADSHIM_SCRIPT", steps.join(';')}});
        const ProbeResult r = probe.run(args);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 5);
        const QString gone = padIdentities(pads).value(0);
        QCOMPARE(r.tagged("gone|"), QByteArrayList{"gone|" + gone.toLatin1()});
        QVERIFY(!r.out.contains("exit|0"));
        QVERIFY2(r.out.endsWith("\n" + r.tagged("floor|").value(0) + '\n'), r.out.right(120));
        checkFloor(r.out);
        if (lines >= 0)
            QCOMPARE(r.dataLines().size(), lines);
        else
            QVERIFY(!r.dataLines().isEmpty() && r.dataLines().size() <= moves);
    }

    // Duration mode: the first report of the measured pad only sets the reference. Ten moves give
    // nine intervals; a count of ten therefore never completes, and SDL's quit event ends it.
    void firstReportIsNoInterval() {
        ProbeRunner probe({{"PADSHIM_SCRIPT", axisScript(ramp(10))}, {"PADSHIM_LOG", shimLog()}});
        probe.start({"duration", "10"});
        QVERIFY(waitForShimLog("script_done"));
        QVERIFY(probe.waitForLines(3 + 9));
        QTest::qWait(200);
        probe.interrupt();
        const ProbeResult r = probe.finish();
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.dataLines().size(), 9);
        QVERIFY(!r.out.contains("exit|0"));
        checkFloor(r.out);
    }

    // Periodic pads at the rates the app meets: a run completes with its count of true intervals,
    // numbered from 0, and their median is the pad's period (scaled by 0.975) or longer — never
    // the start-up's share of it.
    void periodicRates_data() {
        QTest::addColumn<int>("rate");
        for (int rate : {125, 250, 500, 1000})
            QTest::addRow("%d Hz", rate) << rate;
    }
    void periodicRates() {
        QFETCH(int, rate);
        const int count = rate / 2;
        ProbeRunner probe({{"PADSHIM_RATE", QString::number(rate)}});
        const ProbeResult r = probe.run({"duration", QString::number(count)});
        QCOMPARE(r.exitCode, 0);
        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), count);
        for (int i = 0; i < count; ++i)
            QVERIFY(lines[i].startsWith('|' + QByteArray::number(i) + '|'));
        const double period = 1000.0 / rate * 0.975;
        QVERIFY2(median(intervals(lines)) > 0.9 * period, QByteArray::number(median(intervals(lines))));
        checkFloor(r.out);
    }

    // How reports become lines in duration mode. A report is what one update of the pad brings:
    // its X and Y together are one report, not two; with a pad that passes every report (as
    // evdev does) a late pump brings several, each of which is a line, and they share the time
    // since the previous report evenly. After 300 ms or more without a report the next pump's
    // reports only set the reference. The first pump with reports only sets the reference.
    void reportCounting_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("queue");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("bunches"); // sizes of the runs of equal intervals, in order
        QTest::newRow("X alone") << "w30;0.0=100;w20;0.0=200;w20;0.0=300;w20;0.0=400" << false << 3
                                 << QList<int>{1, 1, 1};
        QTest::newRow("X and Y of one report are one report")
            << "w30;[0.0=100 0.1=-100];w20;[0.0=200 0.1=-200];w20;[0.0=300 0.1=-300];w20;0.1=-400" << false << 3
            << QList<int>{1, 1, 1};
        QTest::newRow("three reports in one pump") << "w30;0.0=100;w20;[0.0=200 0.0=300 0.0=400];w20;0.0=500" << true
                                                   << 4 << QList<int>{3, 1};
        QTest::newRow("two X and Y reports in one pump")
            << "w30;[0.0=100 0.1=1];w20;[0.0=200 0.1=2 0.0=300 0.1=3];w20;[0.0=400 0.1=4]" << true << 3
            << QList<int>{2, 1};
        QTest::newRow("X alone and Y alone in one pump: one report, as SDL tells them")
            << "w30;0.0=100;w20;[0.1=5 0.0=200];w20;0.0=300" << true << 2 << QList<int>{1, 1};
        QTest::newRow("a rest: the next report only sets the reference")
            << "w30;0.0=100;w20;0.0=200;w400;0.0=300;w20;0.0=400" << false << 2 << QList<int>{1, 1};
        QTest::newRow("a rest: every report of the next pump only sets it")
            << "w30;0.0=100;w20;0.0=200;w400;[0.0=300 0.0=310 0.0=320];w20;0.0=400" << true << 2
            << QList<int>{1, 1};
        QTest::newRow("the first pump only sets the reference")
            << "w30;[0.0=100 0.0=110 0.0=120];w20;0.0=200;w20;0.0=300" << true << 2 << QList<int>{1, 1};
    }
    void reportCounting() {
        QFETCH(QString, script);
        QFETCH(bool, queue);
        QFETCH(int, lines);
        QFETCH(QList<int>, bunches);
        ProbeRunner probe({{"PADSHIM_SCRIPT", script},
                           {"PADSHIM_QUEUE", queue ? "1" : "0"},
                           {"PADSHIM_LOG", shimLog()}});
        probe.start({"duration", "1000"});
        QVERIFY(waitForShimLog("script_done"));
        QVERIFY(probe.waitForLines(3 + lines));
        QTest::qWait(200);
        probe.interrupt();
        const ProbeResult r = probe.finish();
        QCOMPARE(r.exitCode, 0);
        const QList<double> values = intervals(r.dataLines());
        QCOMPARE(values.size(), lines);
        // Reports of one pump read the same interval, to the counter's tick; the 300 ms rest never
        // becomes one.
        QList<int> runs;
        for (qsizetype i = 0; i < values.size(); ++i) {
            QVERIFY2(values[i] > 0.0 && values[i] < 300.0 * 0.975, QByteArray::number(values[i]));
            if (i > 0 && qAbs(values[i] - values[i - 1]) <= 0.000002)
                ++runs.last();
            else
                runs << 1;
        }
        QCOMPARE(runs, bunches);
        checkFloor(r.out);
    }

    // Resolution mode writes every report of the axis, after a rest too, with the value its event
    // carried: three reports that one pump brings are three lines, not three of the last one.
    void resolutionEveryReport() {
        const QString script = "w400;0.0=100;w20;0.0=200;w400;0.0=300;w20;[0.0=400 0.0=401 0.0=402];w20;0.0=500";
        ProbeRunner probe({{"PADSHIM_SCRIPT", script}, {"PADSHIM_QUEUE", "1"}});
        const ProbeResult r = probe.run({"resolution", "7", "0"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(field(r.dataLines(), 2), (QList<int>{100, 200, 300, 400, 401, 402, 500}));
        QVERIFY(r.out.endsWith("\nexit|0"));
    }

    // The speed of each report is its change from the previous report over its own time: a stick
    // thrown from end to end on every report reads far above 10 units per ms in every row. The
    // first row is measured from where the stick stood at Begin (here 32760, 7 units away, for
    // half a second), not from 0 over all the time since the start (about 65 units per ms).
    void resolutionSpeedPerReport() {
        QStringList steps{"w500"};
        QList<int> values;
        for (int i = 0; i < 40; ++i) {
            values << (i % 2 == 0 ? 32767 : -32768);
            steps << QString("0.0=%1").arg(values.last()) << "w5";
        }
        ProbeRunner probe({{"PADSHIM_SCRIPT", steps.join(';')}, {"PADSHIM_REST", "0=32760"}});
        const ProbeResult r = probe.run({"resolution", "40", "0"});
        QCOMPARE(r.exitCode, 0);
        const QByteArrayList lines = r.dataLines();
        QCOMPARE(field(lines, 2), values);
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines[i].split('|').value(6).toDouble() > 10.0, lines[i]);
        const double first = lines.value(0).split('|').value(6).toDouble();
        QVERIFY2(first > 0.0 && first < 10.0, lines.value(0));
    }

    // Every report of a pad that passes them all (as evdev does) becomes a line, up to 8 kHz:
    // duration mode counts the reports of a pad moving X and Y together (those of the first pump
    // that brings any set the reference), resolution mode writes each value the pad set, in
    // order. The pad starts once the sampler has opened it, so that no report falls before the run.
    void everyReportCounted_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("mode");
        for (const auto& [rate, ticks] : {std::pair{125, 60}, std::pair{1000, 600}, std::pair{8000, 4000}}) {
            QTest::addRow("duration, %d Hz", rate) << rate << ticks << "duration";
            QTest::addRow("resolution, %d Hz", rate) << rate << ticks << "resolution";
        }
    }
    void everyReportCounted() {
        QFETCH(int, rate);
        QFETCH(int, ticks);
        QFETCH(QString, mode);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QString go = dir_.filePath("go-" + tag);
        const QString tickLog = dir_.filePath("ticks-" + tag);
        const bool duration = mode == "duration";
        ProbeRunner probe({{"PADSHIM_RATE", QString::number(rate)},
                           {"PADSHIM_TICKS", QString::number(ticks)},
                           {"PADSHIM_AXES", duration ? "0,1" : "0"},
                           {"PADSHIM_QUEUE", "1"},
                           {"PADSHIM_START_MS", "0"},
                           {"PADSHIM_GO_FILE", go},
                           {"PADSHIM_TICKLOG", tickLog},
                           {"PADSHIM_LOG", shimLog()}});
        probe.start(duration ? QStringList{"duration", "100000"} : QStringList{"resolution", QString::number(ticks), "0"});
        QVERIFY(waitForShimLog("polled 0"));
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(waitForShimLog("script_done", 60000));
        if (duration) {
            // The sampler takes what is left in SDL's queue, then ends by SDL's quit event.
            QTest::qWait(300);
            probe.interrupt();
        }
        const ProbeResult r = probe.finish(60000);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        const QList<int> set = tickValues(tickLog, 0, 0);
        QCOMPARE(set.size(), ticks);
        if (duration) {
            QCOMPARE(r.dataLines().size(), ticks - firstUpdateValues(tickLog, 0, 0));
        } else {
            QVERIFY(r.out.endsWith("\nexit|0"));
            QCOMPARE(field(r.dataLines(), 2), set);
        }
        checkFloor(r.out);
    }

    // Only the chosen axis samples; the others neither write nor disturb the run.
    void otherAxesIgnored() {
        const QString script = "w20;0.0=5;0.2=100;w15;0.3=9;w15;0.1=-40;w15;0.2=200;w15;0.4=3000;0.5=-3000;"
                               "w15;0.0=77;w15;0.2=300;w15;0.1=-80;w15;0.2=400";
        ProbeRunner probe({{"PADSHIM_SCRIPT", script}});
        const ProbeResult r = probe.run({"resolution", "4", "2"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(field(r.dataLines(), 4), (QList<int>{100, 200, 300, 400}));
        QCOMPARE(field(r.dataLines(), 3), (QList<int>{0, -40, -40, -80}));
    }

    // Pads that SDL does not see as game controllers, and pads attached after the start, are
    // never opened: they produce no event and no diagnostic.
    void onlyControllersPresentAtStart() {
        const QString script = "w20;0.0=111;1.0=100;w20;attach;w50;2.0=222;1.0=200;w20;2.0=333;w20;1.0=300";
        ProbeRunner probe({{"PADSHIM_PADS", "Plain Stick:joy,Pad"},
                           {"PADSHIM_LATE", "Late Pad"},
                           {"PADSHIM_SCRIPT", script},
                           {"PADSHIM_LOG", shimLog()}});
        const ProbeResult r = probe.run({"resolution", "3", "0"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(field(r.dataLines(), 2), (QList<int>{100, 200, 300}));
        QCOMPARE(withoutPriorityLine(r.err), QByteArray());
        QFile log(shimLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("attach 2 "));
    }

    // Without a game controller there is nothing to sample: after its usual first lines the
    // sampler says why on standard error and ends with an exit code of its own, at once, in both
    // modes. A plain joystick beside a game controller changes nothing (see above).
    void noGameController_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("exitCode");
        const QByteArray none("No game controller: no device is connected\n");
        const QByteArray unusable("Not a game controller: Plain Stick\nNot a game controller: Wheel\n"
                                  "No game controller: none of the connected devices can be opened as one\n");
        QTest::newRow("no device, duration")
            << "" << QStringList{"duration", "1000"} << QByteArray("start|0\nduration test\n") << none << 2;
        QTest::newRow("no device, resolution")
            << "" << QStringList{"resolution", "500", "1"} << QByteArray("start|0\nresolution test\n") << none << 2;
        QTest::newRow("plain joysticks, duration") << "Plain Stick:joy,Wheel:joy" << QStringList{"duration", "1000"}
                                                   << QByteArray("start|0\nduration test\n") << unusable << 3;
        QTest::newRow("plain joysticks, resolution")
            << "Plain Stick:joy,Wheel:joy" << QStringList{"resolution", "1000", "0"}
            << QByteArray("start|0\nresolution test\n") << unusable << 3;
    }
    void noGameController() {
        QFETCH(QString, pads);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, exitCode);
        ProbeRunner probe({{"PADSHIM_PADS", pads}, {"PADSHIM_LOG", shimLog()}});
        const ProbeResult r = probe.run(args, 20000);
        QVERIFY(r.finished);
        QCOMPARE(r.out, out);
        QCOMPARE(withoutPriorityLine(r.err), err);
        QCOMPARE(r.exitCode, exitCode);
    }

    // A count of 0, or one that is no number: the first selected event ends the run.
    void zeroCount_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("banner");
        QTest::newRow("duration 0") << QStringList{"duration", "0"} << QByteArray("duration test");
        QTest::newRow("duration abc") << QStringList{"duration", "abc"} << QByteArray("duration test");
        QTest::newRow("resolution 0") << QStringList{"resolution", "0", "0"} << QByteArray("resolution test");
    }
    void zeroCount() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, banner);
        ProbeRunner probe({{"PADSHIM_SCRIPT", axisScript({100, 200, 300})}});
        const ProbeResult r = probe.run(args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("start|0\n" + banner + "\npad|"), r.out);
        QVERIFY2(r.out.endsWith("\nexit|0"), r.out);
        QVERIFY(r.dataLines().isEmpty());
        checkFloor(r.out);
    }

    // SDL's quit event (here from SIGINT) ends a run with exit code 0 and without "exit|0";
    // a negative count never ends a run by itself.
    void quitEvent_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("lines");
        QTest::newRow("duration mid-run") << QStringList{"duration", "1000"} << 4; // 5 reports, 4 intervals
        QTest::newRow("resolution mid-run") << QStringList{"resolution", "1000", "0"} << 5;
        QTest::newRow("negative count") << QStringList{"duration", "-3"} << 0;
    }
    void quitEvent() {
        QFETCH(QStringList, args);
        QFETCH(int, lines);
        ProbeRunner probe({{"PADSHIM_SCRIPT", axisScript(ramp(5))}, {"PADSHIM_LOG", shimLog()}});
        probe.start(args);
        QVERIFY(waitForShimLog("script_done"));
        QVERIFY(probe.waitForLines(2 + lines));
        probe.interrupt();
        const ProbeResult r = probe.finish();
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.dataLines().size(), lines);
        QVERIFY(r.out.endsWith('\n'));
        QVERIFY(!r.out.contains("exit|0"));
        checkFloor(r.out);
    }

    // Mode "sensor": pads lying still whose sensor reports at their rate, stamped with their own
    // clock. Every report counts (at 1000 Hz many share SDL's millisecond); each line carries the
    // computer's interval and the pad's; only the named pad is measured when two report.
    void sensorReports_data() {
        QTest::addColumn<QString>("pads");
        QTest::addColumn<QString>("rates");
        QTest::addColumn<int>("measured"); // index of the pad named with --pad
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QByteArray>("padInterval");
        QTest::newRow("250 Hz") << "Rest" << "250" << 0 << "" << QByteArray("4.000000");
        QTest::newRow("500 Hz") << "Rest" << "500" << 0 << "" << QByteArray("2.000000");
        QTest::newRow("1000 Hz") << "Rest" << "1000" << 0 << "" << QByteArray("1.000000");
        QTest::newRow("two pads, the 500 Hz one named") << "Fast,Slow" << "1000,500" << 1 << ""
                                                        << QByteArray("2.000000");
        QTest::newRow("driver passes no time") << "Rest" << "500" << 0 << "zero" << QByteArray("0.000000");
    }
    void sensorReports() {
        QFETCH(QString, pads);
        QFETCH(QString, rates);
        QFETCH(int, measured);
        QFETCH(QString, clock);
        QFETCH(QByteArray, padInterval);
        const QStringList ids = padIdentities(pads);
        const int rate = rates.split(',').value(measured).toInt();
        const int count = rate / 2;
        ProbeRunner probe({{"PADSHIM_PADS", pads},
                           {"PADSHIM_SENSORS", pads.contains(',') ? "0,1" : "0"},
                           {"PADSHIM_SENSOR_RATE", rates},
                           {"PADSHIM_SENSOR_CLOCK", clock}});
        const ProbeResult r = probe.run({"sensor", QString::number(count), "--pad", ids.value(measured)});
        QCOMPARE(r.exitCode, 0);
        const QByteArray head = "start|0\nsensor test\npad|" + ids.value(measured).toLatin1() + "\nsensor|gyro|" +
                                QByteArray::number(rate) + ".0|1|pad\n|0|";
        QVERIFY2(r.out.startsWith(head), r.out.left(200));
        QVERIFY(r.out.endsWith("\nexit|0"));
        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), count);
        for (int i = 0; i < count; ++i) {
            const QByteArrayList f = lines[i].split('|');
            QCOMPARE(f.size(), 4);
            QCOMPARE(f[1].toInt(), i);
            QCOMPARE(f[3], padInterval); // the pad's crystal: every report one period after the last
        }
        const double period = 1000.0 / rate * 0.975;
        const double m = median(intervals(lines));
        QVERIFY2(m > 0.5 * period && m < 1.5 * period, QByteArray::number(m));
        checkFloor(r.out);
    }

    // A pad without a motion sensor: its line, exit code 6, no run, no floor.
    void sensorMissing() {
        const QString id = padIdentities("Plain").value(0);
        ProbeRunner probe({{"PADSHIM_PADS", "Plain"}, {"PADSHIM_RATE", "500"}});
        const ProbeResult r = probe.run({"sensor", "100", "--pad", id}, 20000);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 6);
        QCOMPARE(r.out, "start|0\nsensor test\npad|" + id.toLatin1() + "\nnosensor|" + id.toLatin1() + '\n');
    }
};

QTEST_GUILESS_MAIN(TestStickprobe)
#include "tst_stickprobe.moc"
