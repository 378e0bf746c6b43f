// The report-rate page while a sampler streams lines: does the screen keep up?
//
// The whole test screen (title bar, navigation, controller list, report-rate page) is shown in a
// window, and Begin starts a stand-in sampler (bench_line_replay) that writes interval lines on a
// fixed schedule at 1000 and 8000 lines/s. Measured while the lines stream:
//   - frame intervals (time between two presented frames): median, p99, and frames over 17 ms;
//   - intake delay of each line: when the page's holder took it in, minus when it was due to be
//     written; it grows without bound if the UI thread falls behind;
//   - the UI thread's CPU time as a share of the wall time, and the share of wall time it spent
//     synchronising and rendering frames (it renders itself with the basic render loop, which
//     software GL under Xvfb gets).
//
// Usage (on an X display; bench/ui_stream sets up Xvfb): bench_ui_stream [seconds per rate = 5]
#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "ui/main_app.h"

#include "percentile.h"

#include <QApplication>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long long threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

QObject* findByProperty(QObject* from, const char* path) {
    QObject* object = from;
    for (const QByteArray& name : QByteArray(path).split('.')) {
        object = object ? object->property(name.constData()).value<QObject*>() : nullptr;
    }
    return object;
}

struct Run {
    std::vector<double> frameMs;
    std::vector<double> delayMs;
    double uiCpuShare = 0;
    double renderShare = 0; // wall time the UI thread spent synchronising and rendering frames
    long lines = 0;
    bool completed = false;
};

Run stream(QQuickView& view, PollrateProvider* provider, int rate, int seconds) {
    Run run;
    const int count = rate * seconds;
    provider->setSampleCount(count);
    provider->reset();

    const long long t0 = monotonicNs() + 500'000'000LL; // room for the stand-in to start
    const long long end = t0 + static_cast<long long>(seconds) * 1'000'000'000LL;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BENCH_RATE"), QString::number(rate));
    env.insert(QStringLiteral("BENCH_T0_NS"), QString::number(t0));
    provider->setSamplerEnvironment(env);

    long long lastFrame = 0;
    const auto frames = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const long long now = monotonicNs();
        if (now >= t0 && now <= end && lastFrame >= t0)
            run.frameMs.push_back(double(now - lastFrame) / 1e6);
        lastFrame = now;
    }, Qt::DirectConnection);
    // With the basic render loop (software GL under Xvfb) the UI thread also renders; that part is
    // told apart, as a GPU does it elsewhere.
    long long syncStart = 0;
    long long renderNs = 0;
    const QThread* uiThread = QThread::currentThread();
    const auto syncs = QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] {
        syncStart = QThread::currentThread() == uiThread ? monotonicNs() : 0;
    }, Qt::DirectConnection);
    const auto renders = QObject::connect(&view, &QQuickWindow::afterRendering, &view, [&] {
        if (syncStart && QThread::currentThread() == uiThread) {
            const long long now = monotonicNs();
            if (now >= t0 && now <= end)
                renderNs += now - syncStart;
        }
        syncStart = 0;
    }, Qt::DirectConnection);
    const auto lines = QObject::connect(provider, &PollrateProvider::receivedCountChanged, provider, [&] {
        const int index = provider->receivedCount() - 1;
        if (index < 0)
            return;
        const long long due = t0 + static_cast<long long>(double(index) * 1e9 / rate);
        run.delayMs.push_back(double(monotonicNs() - due) / 1e6);
        ++run.lines;
    });

    // Begin, as the button does it.
    QMetaObject::invokeMethod(provider, "getStd");
    provider->setBtnReset(true);

    // A real event loop, as the app runs it, until the run completes (or well past its end).
    QEventLoop loop;
    const auto wait = [&loop](long long untilNs) {
        QTimer::singleShot(std::max(0LL, (untilNs - monotonicNs()) / 1'000'000LL), &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(t0);
    const long long cpu0 = threadCpuNs();
    const long long wall0 = monotonicNs();
    const auto done = QObject::connect(provider, &PollrateProvider::completeChanged, &loop, [&] {
        if (provider->complete())
            loop.quit();
    });
    wait(end + 3'000'000'000LL);
    QObject::disconnect(done);
    run.completed = provider->complete();
    const double wall = double(monotonicNs() - wall0);
    run.uiCpuShare = double(threadCpuNs() - cpu0) / wall;
    run.renderShare = double(renderNs) / wall;
    QObject::disconnect(frames);
    QObject::disconnect(syncs);
    QObject::disconnect(renders);
    QObject::disconnect(lines);

    provider->reset();
    provider->setBtnReset(false);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    GamepadProvider gamepad;
    ThemeProvider theme;
    LanguageProvider language;
    MainApp mainApp(&gamepad, &theme, &language, false);
    registerMainApp(&mainApp);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Padbench/routes/gamepad_test/GamepadTest.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.resize(900, 800);
    view.show();
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    auto* provider = qobject_cast<PollrateProvider*>(findByProperty(view.rootObject(), "body.pageIndex.page.provider"));
    if (!provider) {
        std::fprintf(stderr, "the report-rate page has no holder\n");
        return 1;
    }
    provider->setSamplerProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_line_replay"));

    std::printf("report-rate page under a streaming sampler, %d s per rate\n", seconds);
    std::printf("%-10s %7s %9s %7s %8s %8s %10s %9s %9s %9s %8s %8s\n", "lines/s", "lines", "complete", "frames",
                "frame50", "frame99", "over17ms", "delay50", "delay99", "delayMax", "uiCPU", "render");
    for (const int rate : {1000, 8000}) {
        const Run r = stream(view, provider, rate, seconds);
        const long over = std::count_if(r.frameMs.begin(), r.frameMs.end(), [](double ms) { return ms > 17.0; });
        const double maxDelay = r.delayMs.empty() ? NAN : *std::max_element(r.delayMs.begin(), r.delayMs.end());
        std::printf("%-10d %7ld %9s %7zu %6.2fms %6.2fms %10ld %7.2fms %7.2fms %7.2fms %7.1f%% %7.1f%%\n", rate,
                    r.lines, r.completed ? "yes" : "NO", r.frameMs.size(), percentile(r.frameMs, 0.5),
                    percentile(r.frameMs, 0.99), over, percentile(r.delayMs, 0.5), percentile(r.delayMs, 0.99),
                    maxDelay, 100.0 * r.uiCpuShare, 100.0 * r.renderShare);
        if (rate == 1000)
            std::printf("  frame p99 / 17 ms target: %.2f\n", percentile(r.frameMs, 0.99) / 17.0);
        else
            std::printf("  worst intake delay / 50 ms target: %.2f\n", maxDelay / 50.0);
    }
    gamepad.dispose();
    return 0;
}
