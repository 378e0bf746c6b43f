#include "common/app_exit.h"
#include "common/process/process_list.h"
#include "common/process/sampler_link.h"

#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

// The drawer's exit action leaves no sampler behind: real stickprobe children, started as the
// test pages start them and waiting for stick movement that never comes, are all gone afterwards.
class TestExitApp : public QObject {
    Q_OBJECT
private slots:
    void exitKillsRunningSamplers() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", PADSHIM_PATH);
        env.insert("SDL_VIDEODRIVER", "dummy");
        env.insert("PADSHIM_PADS", "Pad A");

        SamplerLink pollrate;
        SamplerLink pace;
        SamplerLink finished;
        for (SamplerLink* link : {&pollrate, &pace, &finished}) {
            link->setProgram(STICKPROBE_PATH);
            link->setEnvironment(env);
        }
        pollrate.start({"duration", "1000"});
        pace.start({"resolution", "1000", "0"});
        // A bad command line: this child ends by itself and stays listed as ended.
        finished.start({"duration"});
        QTRY_VERIFY_WITH_TIMEOUT(pollrate.process()->state() == QProcess::Running, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pace.process()->state() == QProcess::Running, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(finished.process()->state() == QProcess::NotRunning, 20000);
        QCOMPARE(processList().size(), 3);
        const qint64 pids[] = {pollrate.process()->processId(), pace.process()->processId()};

        QWindow window;
        window.show();
        QTimer::singleShot(0, &window, [&window] { exitApp(&window); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window.isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(pollrate.process()->state() == QProcess::NotRunning, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pace.process()->state() == QProcess::NotRunning, 10000);
        for (qint64 pid : pids)
            QCOMPARE(::kill(pid_t(pid), 0), -1); // reaped: no such process
    }
};

QTEST_MAIN(TestExitApp)
#include "tst_exit_app.moc"
