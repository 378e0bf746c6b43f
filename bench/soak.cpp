// An evening of use, compressed: report-rate runs one after the other through the real test screen,
// its real holders and the real sampler, with a page change between runs. Does anything pile up?
//
// The whole test screen is shown in a window; the app's own input worker reads the virtual pads as
// the sampler does (bench/soak preloads the shim into this program, and the sampler inherits it).
// Each cycle: the report-rate page (a fresh page with a fresh holder), Begin, wait until all samples
// are in, then the pace page and the rumble page, then back. After the first cycle and after the
// last, and every tenth in between, it measures, with the screen idle and deferred deletions done:
//   - resident memory (VmRSS) as found ("raw"), then, after a collection of the QML engine's garbage
//     and malloc_trim, again, split into anonymous pages and mapped files; and the allocator's
//     bytes in use (mallinfo2: what is really held). The targets are checked on the second;
//   - open file descriptors, threads, and child processes of this program (zombies included).
//
// Usage: bench_soak [runs = 200] [samples = 1000]
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include "test_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

namespace {

struct Usage {
    double rawRssMb = 0; // as found, before the collection and the trim below
    double rssMb = 0;
    double anonMb = 0; // RssAnon: the process's own pages
    double fileMb = 0; // RssFile: mapped files (libraries, fonts), shared with other programs
    double heapMb = 0;
    int fds = 0;
    int threads = 0;
    int children = 0;
};

long statusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processes whose parent is this one, by the fourth field of /proc/<pid>/stat.
int childProcesses() {
    const QString self = QString::number(::getpid());
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.isEmpty() || !pid[0].isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1) == self.toLatin1())
            ++count;
    }
    return count;
}

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Usage measure(QQmlEngine& engine) {
    // Let the screen settle and the pages that went away be deleted.
    wait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Usage u;
    u.rawRssMb = double(statusField("VmRSS")) / 1024.0;
    // What is garbage now would be collected or reused later anyway: collect the QML engine's
    // garbage and hand the allocator's free pages back, so that what remains is what is held.
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::malloc_trim(0);
    u.rssMb = double(statusField("VmRSS")) / 1024.0;
    u.anonMb = double(statusField("RssAnon")) / 1024.0;
    u.fileMb = double(statusField("RssFile")) / 1024.0;
    u.threads = int(statusField("Threads"));
    u.heapMb = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    u.fds = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    u.children = childProcesses();
    return u;
}

void print(const char* label, const Usage& u) {
    std::printf("%-12s %9.1f %9.1f %9.1f %9.1f %9.1f %6d %8d %9d\n", label, u.rawRssMb, u.rssMb, u.anonMb, u.fileMb,
                u.heapMb, u.fds, u.threads, u.children);
    std::fflush(stdout);
}

// What a navigation button does.
void showPage(QQuickView& view, int route) {
    QMetaObject::invokeMethod(findByProperty(view.rootObject(), "body"), "_onItemTapped", Q_ARG(QVariant, route));
}

// One report-rate run on a fresh page: Begin as the button does it, then wait for the last sample.
bool reportRateRun(QQuickView& view, int samples, QString* why) {
    showPage(view, 0); // Routes.pollrate
    auto* provider = qobject_cast<PollrateProvider*>(findByProperty(view.rootObject(), "body.pageIndex.page.provider"));
    if (!provider) {
        *why = QStringLiteral("the report-rate page has no holder");
        return false;
    }
    if (provider->sampleCount() != samples) {
        provider->setSampleCount(samples);
        provider->reset();
    }
    QEventLoop loop;
    const auto done = QObject::connect(provider, &PollrateProvider::completeChanged, &loop, [&] {
        if (provider->complete())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(provider, "getStd");
    provider->setBtnReset(true);
    if (!provider->complete())
        loop.exec();
    QObject::disconnect(done);
    if (!provider->complete()) {
        *why = QStringLiteral("%1 of %2 samples after 60 s").arg(provider->receivedCount()).arg(samples);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const int samples = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;

    TestScreen screen;
    if (!screen.show())
        return 1;
    QQuickView& view = screen.view();
    wait(1000);

    std::printf("soak: %d report-rate runs of %d samples, page changes in between\n", runs, samples);
    std::printf("%-12s %9s %9s %9s %9s %9s %6s %8s %9s\n", "after run", "raw RSS", "RSS MB", "anon MB", "file MB",
                "heap MB", "fds", "threads", "children");
    // SOAK_EVERY_RUN=1 measures after every run, not only every tenth.
    const bool everyRun = qEnvironmentVariableIntValue("SOAK_EVERY_RUN") != 0;
    QElapsedTimer clock;
    clock.start();
    Usage first;
    Usage tenth; // after the caches of the first runs filled
    std::vector<std::pair<int, Usage>> fromTenth; // the measurements from run 10 on, for the trend
    Usage last;
    int failed = 0;
    for (int run = 1; run <= runs; ++run) {
        QString why;
        if (!reportRateRun(view, samples, &why)) {
            ++failed;
            std::fprintf(stderr, "run %d: %s\n", run, qPrintable(why));
        }
        showPage(view, 1); // Routes.resolution
        wait(100);
        showPage(view, 2); // Routes.rumble
        wait(100);
        if (run == 1 || run == runs || run % 10 == 0 || everyRun) {
            const Usage u = measure(*view.engine());
            print(QByteArray::number(run).constData(), u);
            if (const QString dir = qEnvironmentVariable("SOAK_SMAPS_DIR"); !dir.isEmpty()) {
                QFile in(QStringLiteral("/proc/self/smaps")), out(QStringLiteral("%1/smaps-%2").arg(dir).arg(run));
                if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                    out.write(in.readAll());
            }
            if (run == 1)
                first = u;
            if (run == std::min(10, runs))
                tenth = u;
            last = u;
            if (run >= std::min(10, runs))
                fromTenth.emplace_back(run, u);
        }
    }
    const double minutes = double(clock.elapsed()) / 60000.0;
    std::printf("\n%d runs in %.1f min, %d did not complete\n", runs, minutes, failed);
    const auto growth = [&](const char* against, const Usage& from) {
        std::printf("growth, last against %s: RSS %+.2f MB (anon %+.2f, file %+.2f; raw %+.2f), heap in use %+.2f MB, "
                    "fds %+d, threads %+d, children %+d\n",
                    against, last.rssMb - from.rssMb, last.anonMb - from.anonMb, last.fileMb - from.fileMb,
                    last.rawRssMb - from.rawRssMb, last.heapMb - from.heapMb, last.fds - from.fds, last.threads - from.threads,
                    last.children - from.children);
    };
    growth("run 1", first);
    growth("run 10", tenth);
    // A leak grows with every run; a cache that fills once does not. The least-squares slope over the
    // measurements from run 10 on tells the two apart where two single measurements cannot: resident
    // memory moves by a megabyte or two from one idle moment to the next.
    if (fromTenth.size() >= 3) {
        const auto slope = [&](double Usage::*field) {
            double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (const auto& [run, u] : fromTenth) {
                n += 1;
                sx += run;
                sy += u.*field;
                sxx += double(run) * run;
                sxy += run * (u.*field);
            }
            return (n * sxy - sx * sy) / (n * sxx - sx * sx) * 100.0;
        };
        std::printf("trend from run 10 on (%zu measurements): RSS %+.2f MB per 100 runs, heap in use %+.2f MB per 100 runs\n",
                    fromTenth.size(), slope(&Usage::rssMb), slope(&Usage::heapMb));
    }
    std::printf("targets: RSS growth against run 1 below 2 MB; no growth of fds, threads or children\n");
    const bool within = last.rssMb - first.rssMb < 2.0 && last.fds <= first.fds && last.threads <= first.threads &&
                        last.children <= first.children && failed == 0;
    std::printf("%s\n", within ? "within target" : "OUTSIDE TARGET");
    std::fflush(stdout);
    // SOAK_NO_TEARDOWN=1 ends here without freeing anything, so that a heap profiler (heaptrack) reports all
    // that is held after the last run as leaked, by call site: compare a short soak with a long one.
    if (qEnvironmentVariableIntValue("SOAK_NO_TEARDOWN") != 0)
        ::_exit(within ? 0 : 1);
    return within ? 0 : 1;
}
