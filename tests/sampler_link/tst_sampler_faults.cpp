// The sampler dies at random moments, fifty times: before SDL is up, while lines stream, around its
// last line. Whatever the moment, the holder leaves the running state with a reason (or, when the
// run was already complete, stays complete), no sampler is left running, and the next Begin starts
// afresh; at the end no child process of the app remains. The report-rate and the pace holder take
// turns, and the kind of death varies: killed outright, a crash signal, a polite quit request.
//
// The moments come from a seeded generator; the seed is printed, and PADBENCH_FAULT_SEED replays one.

#include "common/process/process_list.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

constexpr int kRuns = 50;
constexpr int kSamples = 500;

QProcessEnvironment padEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", PADSHIM_PATH);
    env.insert("SDL_VIDEODRIVER", "dummy");
    env.insert("PADSHIM_RATE", "1000");
    env.insert("PADSHIM_AXES", "0");
    env.insert("PADSHIM_START_MS", "50");
    // A crash signal ends a sanitized sampler as it ends a release one, not through the
    // sanitizer's own report and exit code.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":handle_segv=0");
    return env;
}

// Child processes of this test that still exist (zombies included), by their parent in /proc.
QList<qint64> childProcesses() {
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QList<qint64> children;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid.isEmpty() || !pid[0].isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        if (text.mid(text.lastIndexOf(')') + 2).split(' ').value(1) == self)
            children << pid.toLongLong();
    }
    return children;
}

std::unique_ptr<SamplerRun> makeHolder(int run) {
    std::unique_ptr<SamplerRun> holder;
    if (run % 2 == 0)
        holder = std::make_unique<PollrateProvider>();
    else
        holder = std::make_unique<ResolutionProvider>();
    holder->setSampleCount(kSamples);
    holder->setSamplerProgram(STICKPROBE_PATH);
    holder->setSamplerEnvironment(padEnvironment());
    return holder;
}

void resetHolder(SamplerRun& holder) {
    QMetaObject::invokeMethod(&holder, "reset");
}

// Begin, as the page's button does it after an earlier run.
void begin(SamplerRun& holder) {
    resetHolder(holder);
    QMetaObject::invokeMethod(&holder, "getStd");
    holder.setBtnReset(true);
}

} // namespace

class TestSamplerFaults : public QObject {
    Q_OBJECT

private slots:
    void killedAtRandomMoments() {
        bool seeded = false;
        const quint32 seed = quint32(qEnvironmentVariableIntValue("PADBENCH_FAULT_SEED", &seeded));
        QRandomGenerator random(seeded ? seed : QRandomGenerator::global()->generate());
        const quint32 used = seeded ? seed : random.generate();
        random.seed(used);
        qInfo("fault seed %u (PADBENCH_FAULT_SEED=%u replays it)", used, used);

        // Each holder lives through several runs, as a page does, and is then replaced.
        std::unique_ptr<SamplerRun> holder;
        const int deaths[] = {SIGKILL, SIGSEGV, SIGTERM};
        int stopped = 0;
        int completed = 0;
        for (int run = 0; run < kRuns; ++run) {
            if (run % 5 == 0)
                holder = makeHolder(run / 5);
            const int delayMs = random.bounded(900);
            const int signal = deaths[random.bounded(3)];
            const QString where = QStringLiteral("run %1: signal %2 after %3 ms").arg(run).arg(signal).arg(delayMs);

            begin(*holder);
            QCOMPARE(holder->receivedCount(), 0);
            QCOMPARE(holder->stopped(), SamplerRun::Stop::none);
            QProcess* child = holder->process();
            QVERIFY2(child && child->waitForStarted(20000), qPrintable(where));
            QTest::qWait(delayMs);
            if (child->state() == QProcess::Running)
                ::kill(pid_t(child->processId()), signal);

            // The page learns of it and leaves the running state, or the run had completed.
            QTRY_VERIFY2_WITH_TIMEOUT(holder->stopped() != SamplerRun::Stop::none || holder->complete(),
                                      qPrintable(where), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(child->state(), QProcess::NotRunning, 20000);
            if (holder->complete()) {
                ++completed;
                QCOMPARE(holder->stopped(), SamplerRun::Stop::none);
                QCOMPARE(holder->btnReset(), true); // the page asks for Reset
            } else {
                ++stopped;
                QVERIFY2(holder->stopped() == SamplerRun::Stop::samplerCrashed ||
                             holder->stopped() == SamplerRun::Stop::samplerEnded,
                         qPrintable(where + QStringLiteral(": stop %1").arg(int(holder->stopped()))));
                QVERIFY2(!holder->stopNotice().isEmpty(), qPrintable(where));
                QCOMPARE(holder->btnReset(), false); // Begin again
                // Killed after its last sample but before it said it was done: no complete run.
                QVERIFY(holder->receivedCount() <= kSamples);
            }
            for (const QPointer<QProcess>& listed : processList())
                QVERIFY2(!listed || listed->state() == QProcess::NotRunning, qPrintable(where));
        }
        qInfo("%d runs stopped by the fault, %d had completed before it", stopped, completed);
        QVERIFY(stopped > 0);

        // After all that, a run goes through to its last sample, and Reset leaves nothing behind.
        begin(*holder);
        QTRY_VERIFY_WITH_TIMEOUT(holder->complete(), 60000);
        QCOMPARE(holder->receivedCount(), kSamples);
        QCOMPARE(holder->stopped(), SamplerRun::Stop::none);
        resetHolder(*holder);
        QVERIFY(std::none_of(processList().begin(), processList().end(), [](const auto& p) { return bool(p); }));
        holder.reset();
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 20000);
    }
};

QTEST_GUILESS_MAIN(TestSamplerFaults)
#include "tst_sampler_faults.moc"
