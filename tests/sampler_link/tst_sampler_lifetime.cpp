// A sampler never outlives the app: a child started through SamplerLink dies with its parent even
// when the parent is killed outright, the real sampler ends with its parent by itself (also when
// nothing set a parent-death signal for it before exec, as for a program with file capabilities),
// and SIGTERM or SIGINT make the app end as its exit action does (children killed, exit code 0).
#include "fake_sampler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

// Alive and not a zombie: a zombie has stopped running and only waits to be collected.
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

bool waitUntilGone(qint64 pid, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (running(pid) && timer.elapsed() < timeoutMs)
        QTest::qWait(20);
    return !running(pid);
}

} // namespace

class TestSamplerLifetime : public QObject {
    Q_OBJECT

    // Starts the host with a child that would run for ten minutes; returns the child's pid.
    qint64 startHost(QProcess& host, const FakeSampler& fake) {
        host.start(QStringLiteral(LINK_HOST_PATH), {fake.program(), "duration", "1000"});
        if (!host.waitForStarted(10000))
            return -1;
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        while (timer.elapsed() < 20000) {
            host.waitForReadyRead(100);
            out += host.readAllStandardOutput();
            // The host's console also carries the link's own lines ("Start subTask[…]").
            for (const QByteArray& line : out.split('\n'))
                if (line.startsWith("child ") && out.contains(line + '\n'))
                    return line.mid(6).toLongLong();
        }
        return -1;
    }

private slots:
    void childDiesWithKilledParent() {
        FakeSampler fake("exec sleep 600");
        QProcess host;
        const qint64 child = startHost(host, fake);
        QVERIFY(child > 0);
        QVERIFY(running(child));
        ::kill(pid_t(host.processId()), SIGKILL);
        QVERIFY(host.waitForFinished(10000));
        QVERIFY2(waitUntilGone(child), qPrintable(QString::number(child)));
    }

    // The real sampler, waiting for a still pad, started by a shell that sets no parent-death
    // signal (as the kernel leaves none at the exec of a program with file capabilities): when the
    // shell is killed, the sampler ends by itself.
    void realSamplerEndsWithItsParent() {
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("STICKPROBE_PARENT"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PADSHIM_PATH));
        env.insert(QStringLiteral("PADSHIM_PADS"), QStringLiteral("Still Pad"));
        env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
        shell.setProcessEnvironment(env);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" duration 1000 & echo \"child $!\"; wait"),
                                                QStringLiteral(STICKPROBE_PATH)});
        QVERIFY(shell.waitForStarted(10000));
        qint64 child = 0;
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // The child's pid, and its run begun ("duration test" comes after the tie is made).
        while (timer.elapsed() < 30000 && !(child > 0 && out.contains("duration test\n"))) {
            shell.waitForReadyRead(100);
            out += shell.readAllStandardOutput();
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^child (\\d+)$"),
                                                                 QRegularExpression::MultilineOption)
                                                  .match(QString::fromLatin1(out));
            if (m.hasMatch())
                child = m.captured(1).toLongLong();
        }
        QVERIFY2(child > 0 && out.contains("duration test\n"), out.constData());
        QTest::qWait(300);
        QVERIFY(running(child));
        ::kill(pid_t(shell.processId()), SIGKILL);
        QVERIFY(shell.waitForFinished(10000));
        QVERIFY2(waitUntilGone(child), qPrintable(QString::number(child)));
    }

    // Started on behalf of a program that is not its parent (the app gone before the sampler
    // ran, its child given to another process): it ends at once, before any run.
    void realSamplerWhoseAppIsGoneEndsAtOnce() {
        QProcess sampler;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STICKPROBE_PARENT"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PADSHIM_PATH));
        env.insert(QStringLiteral("PADSHIM_PADS"), QStringLiteral("Still Pad"));
        env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
        sampler.setProcessEnvironment(env);
        sampler.start(QStringLiteral(STICKPROBE_PATH), {QStringLiteral("duration"), QStringLiteral("1000")});
        QVERIFY(sampler.waitForFinished(30000));
        QCOMPARE(sampler.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sampler.exitCode(), 7);
        QCOMPARE(sampler.readAllStandardOutput(), QByteArray());
        QVERIFY(sampler.readAllStandardError().contains("the program that started it is gone"));
    }

    void terminationSignalIsANormalExit_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminationSignalIsANormalExit() {
        QFETCH(int, signal);
        FakeSampler fake("exec sleep 600");
        QProcess host;
        // A child of a background job may inherit SIGINT as ignored; the app's handler replaces it.
        host.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
        const qint64 child = startHost(host, fake);
        QVERIFY(child > 0);
        ::kill(pid_t(host.processId()), signal);
        QVERIFY(host.waitForFinished(20000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QVERIFY(waitUntilGone(child));
    }
};

QTEST_GUILESS_MAIN(TestSamplerLifetime)
#include "tst_sampler_lifetime.moc"
