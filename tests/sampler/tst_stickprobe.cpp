// The real stickprobe binary, driven through virtual pads: command line, protocol, both modes,
// the pacing filter, controllers and the ways a run ends.
#include "probe_runner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// stderr without the priority diagnostic, which depends on who runs the tests.
QByteArray withoutPriorityLine(const QByteArray& err) {
    QByteArray kept;
    for (const QByteArray& line : err.split('\n'))
        if (!line.isEmpty() && !line.startsWith("Failed to set priority class: "))
            kept += line + '\n';
    return kept;
}

QList<int> field(const QByteArrayList& lines, int index) {
    QList<int> values;
    for (const QByteArray& line : lines)
        values << line.split('|').value(index).toInt();
    return values;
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
        QVERIFY2(r.out.startsWith("start|0\nduration test\n|0|"), r.out.left(60));
        QVERIFY2(r.out.endsWith("\nexit|0"), r.out.right(30));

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

    // Two pads feed one run; every line carries the positions of the pad that sent the event,
    // read when the event is processed.
    void fullResolutionRunWithTwoPads() {
        QStringList steps{"w20", "0.1=-111", "1.1=-300", "1.2=55", "1.3=-7", "w20"};
        QList<int> sent;
        for (int i = 0; i < 12; ++i) {
            const int pad = i % 2;
            sent << 1000 + 250 * i;
            steps << QString("%1.0=%2").arg(pad).arg(sent.last()) << "w12";
        }
        ProbeRunner probe({{"PADSHIM_PADS", "Pad A,Pad B"}, {"PADSHIM_SCRIPT", steps.join(';')}});
        const ProbeResult r = probe.run({"resolution", "12", "0"});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("start|0\nresolution test\n"), r.out.left(60));
        QVERIFY(r.out.endsWith("\nexit|0"));

        const QByteArrayList lines = r.dataLines();
        QCOMPARE(lines.size(), 12);
        static const QRegularExpression grammar(R"(^\|(\d+)\|(-?\d+)\|(-?\d+)\|(-?\d+)\|(-?\d+)\|(\d+\.\d{6})$)");
        for (int i = 0; i < 12; ++i) {
            QVERIFY2(grammar.match(QString::fromLatin1(lines[i])).hasMatch(), lines[i]);
            const QByteArray positions = i % 2 ? QByteArray("|-300|55|-7|") : QByteArray("|-111|0|0|");
            const QByteArray expected = '|' + QByteArray::number(i) + '|' + QByteArray::number(sent[i]) + positions;
            QVERIFY2(lines[i].startsWith(expected), lines[i] + " expected " + expected);
        }
    }

    // A selected event produces a line only 1..299 ms after the previous one; the first one
    // counts from SDL's start.
    void pacingFilter() {
        const QString script = "w400;0.0=100;w20;0.0=200;w20;0.0=300;w400;0.0=400;w20;0.0=500";
        ProbeRunner probe({{"PADSHIM_SCRIPT", script}});
        const ProbeResult r = probe.run({"resolution", "3", "0"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(field(r.dataLines(), 2), (QList<int>{200, 300, 500}));
        QVERIFY(r.out.endsWith("\nexit|0"));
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
        QCOMPARE(r.out, "start|0\n" + banner + "\nexit|0");
    }

    // SDL's quit event (here from SIGINT) ends a run with exit code 0 and without "exit|0";
    // a negative count never ends a run by itself.
    void quitEvent_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("lines");
        QTest::newRow("duration mid-run") << QStringList{"duration", "1000"} << 5;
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
    }
};

QTEST_GUILESS_MAIN(TestStickprobe)
#include "tst_stickprobe.moc"
