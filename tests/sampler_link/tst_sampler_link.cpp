// The link between a test holder and its sampler child: starting by full path, lines cut across
// reads, the closing "exit|0", a missing program, how a child ended, its standard error, killing,
// the app-wide process list, and output of a child that is no longer the current one.
#include "console_capture.h"
#include "fake_sampler.h"

#include "common/process/process_list.h"
#include "common/process/sampler_link.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList received(const QSignalSpy& spy) {
    QStringList lines;
    for (const QList<QVariant>& args : spy)
        lines << args.at(0).toString();
    return lines;
}

} // namespace

class TestSamplerLink : public QObject {
    Q_OBJECT

private slots:
    void startsTheSamplerBesideTheApp() {
        SamplerLink link;
        QCOMPARE(link.program(), QCoreApplication::applicationDirPath() + "/stickprobe");
        QVERIFY(QFileInfo(link.program()).isAbsolute());
        QCOMPARE(link.process(), nullptr);
    }

    void linesCutAcrossReads() {
        FakeSampler fake(R"(printf '%s\n' "$@" > "$MARKER"
printf 'start|0\r\nduration test\r\n|0|7.99'
sleep 0.3
printf '5000\r\n|1|8.000000\r'
sleep 0.3
printf '\nexit|0')");
        SamplerLink link;
        link.setProgram(fake.program());
        link.setEnvironment(fake.environment());
        QSignalSpy lines(&link, &SamplerLink::lineReceived);
        ConsoleCapture console;

        link.start({"duration", "1000"});
        QVERIFY(link.process());
        QVERIFY(processList().contains(link.process()));
        QTRY_COMPARE_WITH_TIMEOUT(link.process()->state(), QProcess::NotRunning, 20000);

        QCOMPARE(received(lines),
                 (QStringList{"start|0\r", "duration test\r", "|0|7.995000\r", "|1|8.000000\r", "exit|0"}));
        QCOMPARE(console.count("Start subTask[duration]"), 1);
        QFile args(fake.marker());
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("duration\n1000\n"));
        // A child that ended by itself stays listed until its holder kills it.
        QVERIFY(processList().contains(link.process()));
        link.kill();
        QVERIFY(!processList().contains(link.process()));
    }

    // Lines that come together are passed on between batchStarted and batchDone, in order, and
    // what one write put in the pipe stays in one batch. A receiver that kills the child in the
    // middle of a batch still gets its batchDone, and nothing after it.
    void batchesBracketTheirLines_data() {
        QTest::addColumn<QString>("killOn"); // "": no kill
        QTest::addColumn<QString>("events");
        QTest::newRow("whole run") << "" << "[ start|0 a b c ] [ d e ] [ exit|0 ]";
        QTest::newRow("kill mid-batch") << "b" << "[ start|0 a b ]";
    }
    void batchesBracketTheirLines() {
        QFETCH(QString, killOn);
        QFETCH(QString, events);
        // Each group is written once the batch before it is done (the test touches "$MARKER<n>").
        FakeSampler fake(R"(printf '%s\n' start\|0 a b c
until [ -e "$MARKER"1 ]; do sleep 0.02; done
printf '%s\n' d e
until [ -e "$MARKER"2 ]; do sleep 0.02; done
printf 'exit|0')");
        SamplerLink link;
        link.setProgram(fake.program());
        link.setEnvironment(fake.environment());
        QStringList seen;
        connect(&link, &SamplerLink::batchStarted, &link, [&] { seen << "["; });
        int done = 0;
        connect(&link, &SamplerLink::batchDone, &link, [&] {
            seen << "]";
            QFile go(fake.marker() + QString::number(++done));
            QVERIFY(go.open(QIODevice::WriteOnly));
        });
        connect(&link, &SamplerLink::lineReceived, &link, [&](const QString& line) {
            seen << line;
            if (line == killOn)
                link.kill();
        });

        link.start({"duration", "5"});
        QTRY_COMPARE_WITH_TIMEOUT(link.process()->state(), QProcess::NotRunning, 20000);
        QTest::qWait(100);
        QCOMPARE(seen.join(' '), events);
        link.kill();
    }

    void missingSampler() {
        const QString missing = QDir::temp().filePath("padbench-no-such-dir/stickprobe");
        SamplerLink link;
        link.setProgram(missing);
        QSignalSpy lines(&link, &SamplerLink::lineReceived);
        ConsoleCapture console;

        QSignalSpy ended(&link, &SamplerLink::ended);

        link.start({"resolution", "1001", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(console.text().contains("Cannot start the sampler " + missing + ": "), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QCOMPARE(ended.at(0).at(0).value<SamplerLink::Ending>(), SamplerLink::Ending::failedToStart);
        QCOMPARE(console.count("Start subTask[resolution]"), 1);
        QVERIFY(!processList().contains(link.process()));
        QCOMPARE(lines.count(), 0);
        link.kill(); // the Reset that follows
        QCOMPARE(lines.count(), 0);
    }

    // Lines already in the pipe when the child is killed are never passed on. The kill comes
    // before the event loop has seen anything of the child, as when Reset follows Begin at once.
    void killedChildIsGoneAndItsOutputIgnored() {
        FakeSampler fake(R"(printf '|0|8.0\r\n|1|8.0\r\n|2|8.'
: > "$MARKER"
exec sleep 30)");
        SamplerLink link;
        link.setProgram(fake.program());
        link.setEnvironment(fake.environment());
        QSignalSpy lines(&link, &SamplerLink::lineReceived);

        link.start({"duration", "1000"});
        QVERIFY(fake.waitForMarkerBlocking());
        QProcess* child = link.process();
        const qint64 pid = child->processId();
        QVERIFY(processExists(pid));
        link.kill();

        QVERIFY(!processList().contains(child));
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(child->state(), QProcess::NotRunning, 20000);
        QTest::qWait(100);
        QCOMPARE(lines.count(), 0);
        QCOMPARE(link.process(), child); // still the holder's process, though killed
    }

    // A second start without a kill: only the newer child is heard; the older one is released
    // when it ends.
    void replacedChildIsIgnored() {
        FakeSampler fake(R"(sleep "$DELAY"; printf '|%s\n' "$NAME")");
        SamplerLink link;
        link.setProgram(fake.program());
        QSignalSpy lines(&link, &SamplerLink::lineReceived);

        QProcessEnvironment env = fake.environment();
        env.insert("NAME", "first");
        env.insert("DELAY", "0.5");
        link.setEnvironment(env);
        link.start({"duration", "1000"});
        const QPointer<QProcess> first = link.process();
        env.insert("NAME", "second");
        env.insert("DELAY", "0");
        link.setEnvironment(env);
        link.start({"duration", "1000"});
        QVERIFY(link.process() != first);

        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(link.process()->state(), QProcess::NotRunning, 20000);
        QCOMPARE(received(lines), QStringList{"|second"});
        QVERIFY(processList().contains(link.process()));
        link.kill();
    }

    // How the current child ended reaches the holder once: exit codes, a crash or a kill from
    // outside, a program that is not there. A kill through the link is no news. What the child
    // wrote on standard error is on the app's console, also its last, unterminated line.
    void endings_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("complete") << "printf 'start|0\\n|0|8.0\\nexit|0'; printf 'no line end' >&2"
                                  << int(SamplerLink::Ending::exited) << 0;
        QTest::newRow("no controller")
            << "printf 'start|0\\n'; printf 'No game controller: no device is connected\\n' >&2; exit 2"
            << int(SamplerLink::Ending::exited) << 2;
        QTest::newRow("killed from outside")
            << "printf '|0|8.0\\n'; kill -9 $$" << int(SamplerLink::Ending::crashed) << 9;
    }
    void endings() {
        QFETCH(QString, body);
        QFETCH(int, how);
        QFETCH(int, exitCode);
        FakeSampler fake("printf 'last words\\r\\n' >&2\n" + body);
        SamplerLink link;
        link.setProgram(fake.program());
        QSignalSpy ended(&link, &SamplerLink::ended);
        ConsoleCapture console;
        link.start({"duration", "1000"});
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QCOMPARE(ended.at(0).at(0).value<SamplerLink::Ending>(), SamplerLink::Ending(how));
        QCOMPARE(ended.at(0).at(1).toInt(), exitCode);
        QCOMPARE(console.count("stickprobe: last words"), 1);
        if (exitCode == 0)
            QCOMPARE(console.count("stickprobe: no line end"), 1);
        if (exitCode == 2)
            QCOMPARE(console.count("stickprobe: No game controller: no device is connected"), 1);
        QTest::qWait(50);
        QCOMPARE(ended.count(), 1);
        link.kill();
    }

    void killedThroughTheLinkIsNoNews() {
        FakeSampler fake("exec sleep 30");
        SamplerLink link;
        link.setProgram(fake.program());
        QSignalSpy ended(&link, &SamplerLink::ended);
        link.start({"duration", "1000"});
        QTRY_COMPARE_WITH_TIMEOUT(link.process()->state(), QProcess::Running, 20000);
        link.kill();
        QTRY_COMPARE_WITH_TIMEOUT(link.process()->state(), QProcess::NotRunning, 20000);
        QTest::qWait(50);
        QCOMPARE(ended.count(), 0);
    }

    void killingWithoutAChild() {
        const qsizetype listed = processList().size();
        SamplerLink link;
        link.kill();
        link.kill();
        QCOMPARE(processList().size(), listed);
    }

    // The exit routine kills every listed child that still runs and leaves ended ones alone.
    void exitRoutine() {
        FakeSampler sleeper("exec sleep 30");
        FakeSampler quick("printf 'exit|0'");
        SamplerLink running;
        running.setProgram(sleeper.program());
        SamplerLink ended;
        ended.setProgram(quick.program());
        ended.start({"duration", "1000"});
        QTRY_COMPARE_WITH_TIMEOUT(ended.process()->state(), QProcess::NotRunning, 20000);
        running.start({"duration", "1000"});
        QTRY_COMPARE_WITH_TIMEOUT(running.process()->state(), QProcess::Running, 20000);
        const qint64 pid = running.process()->processId();

        killUnendedProcesses();
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        QVERIFY(processList().contains(ended.process()));
        QCOMPARE(ended.process()->exitStatus(), QProcess::NormalExit);
        running.kill();
        ended.kill();
    }
};

QTEST_GUILESS_MAIN(TestSamplerLink)
#include "tst_sampler_link.moc"
