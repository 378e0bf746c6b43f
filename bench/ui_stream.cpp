// The report-rate and stick check pages while their data streams in: does the screen keep up?
//
// The whole test screen (title bar, navigation, controller list, page) is shown in a window.
// On the report-rate page, Begin starts a stand-in sampler (bench_line_replay) that writes
// interval lines on a fixed schedule at 1000 and 8000 lines/s. On the stick check page, with a
// range measurement of the left stick running, a generator thread sends Gamepad snapshots of a
// stick turning one circle a second through a channel, as the input worker does, at 1000 and
// 8000 snapshots/s: the worst case, since the worker itself sends one snapshot per axis event of
// each pass of its loop. Measured while the data streams:
//   - frame intervals (time between two presented frames): median, p99, and frames over 17 ms;
//     once more at 1000 lines/s with an animation running, which asks for every frame;
//   - intake delay of each line or snapshot: when the page's holder took it in, minus when it was
//     due; it grows without bound if the UI thread falls behind;
//   - the UI thread's CPU time as a share of the wall time, and the share of wall time it spent
//     synchronising and rendering frames (it renders itself with the basic render loop, which
//     software GL under Xvfb gets).
//
// Usage (on an X display; bench/ui_stream sets up Xvfb): bench_ui_stream [seconds per rate = 5]
#include "input/message_channel.h"
#include "models/gamepad_model.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"
#include "ui/routes.h"

#include "percentile.h"
#include "test_screen.h"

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
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numbers>
#include <thread>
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

struct Run {
    std::vector<double> frameMs;
    std::vector<double> delayMs;
    double uiCpuShare = 0;
    double renderShare = 0; // wall time the UI thread spent synchronising and rendering frames
    long lines = 0;
    bool completed = false;
};

// Frame intervals, the UI thread's CPU and render shares, from t0 to `end`, while `run` streams;
// `started` starts the stream, `finished` tells when everything has been taken in.
class Measurement {
public:
    Measurement(QQuickView& view, Run& run, long long t0, long long end)
        : view_(view), run_(run), t0_(t0), end_(end), uiThread_(QThread::currentThread()) {
        frames_ = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [this] {
            const long long now = monotonicNs();
            if (now >= t0_ && now <= end_ && lastFrame_ >= t0_)
                run_.frameMs.push_back(double(now - lastFrame_) / 1e6);
            lastFrame_ = now;
        }, Qt::DirectConnection);
        // With the basic render loop (software GL under Xvfb) the UI thread also renders; that part
        // is told apart, as a GPU does it elsewhere.
        syncs_ = QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [this] {
            syncStart_ = QThread::currentThread() == uiThread_ ? monotonicNs() : 0;
        }, Qt::DirectConnection);
        renders_ = QObject::connect(&view, &QQuickWindow::afterRendering, &view, [this] {
            if (syncStart_ && QThread::currentThread() == uiThread_) {
                const long long now = monotonicNs();
                if (now >= t0_ && now <= end_)
                    renderNs_ += now - syncStart_;
            }
            syncStart_ = 0;
        }, Qt::DirectConnection);
    }
    ~Measurement() {
        QObject::disconnect(frames_);
        QObject::disconnect(syncs_);
        QObject::disconnect(renders_);
    }

    // A real event loop, as the app runs it, until `finished` holds (checked on `done`) or well
    // past the end.
    void runLoop(QObject* sender, const char* doneSignal, const std::function<bool()>& finished) {
        const auto wait = [this](long long untilNs) {
            QTimer::singleShot(std::max(0LL, (untilNs - monotonicNs()) / 1'000'000LL), &loop_, &QEventLoop::quit);
            loop_.exec();
        };
        wait(t0_);
        const long long cpu0 = threadCpuNs();
        const long long wall0 = monotonicNs();
        const auto done = sender ? QObject::connect(sender, doneSignal, &loop_, SLOT(quit())) : QMetaObject::Connection();
        while (!finished() && monotonicNs() < end_ + 3'000'000'000LL)
            wait(std::min(end_ + 3'000'000'000LL, std::max(monotonicNs() + 50'000'000LL, end_)));
        QObject::disconnect(done);
        run_.completed = finished();
        const double wall = double(monotonicNs() - wall0);
        run_.uiCpuShare = double(threadCpuNs() - cpu0) / wall;
        run_.renderShare = double(renderNs_) / wall;
    }

private:
    QQuickView& view_;
    Run& run_;
    long long t0_;
    long long end_;
    const QThread* uiThread_;
    long long lastFrame_ = 0;
    long long syncStart_ = 0;
    long long renderNs_ = 0;
    QEventLoop loop_;
    QMetaObject::Connection frames_, syncs_, renders_;
};

Run streamLines(QQuickView& view, PollrateProvider* provider, int rate, int seconds) {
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

    Measurement measurement(view, run, t0, end);
    // The holder tells its count once per batch of lines: every index up to it came in now.
    int counted = 0;
    const auto lines = QObject::connect(provider, &PollrateProvider::receivedCountChanged, provider, [&] {
        const long long now = monotonicNs();
        for (; counted < provider->receivedCount(); ++counted) {
            const long long due = t0 + static_cast<long long>(double(counted) * 1e9 / rate);
            run.delayMs.push_back(double(now - due) / 1e6);
            ++run.lines;
        }
    });

    // Begin, as the button does it.
    QMetaObject::invokeMethod(provider, "getStd");
    provider->setBtnReset(true);
    measurement.runLoop(provider, SIGNAL(completeChanged()), [provider] { return provider->complete(); });
    QObject::disconnect(lines);

    provider->reset();
    provider->setBtnReset(false);
    return run;
}

// Snapshots on the gamepad feed as the input worker's channel brings them: sent from a thread of
// their own on an absolute schedule, taken in on the UI thread and put on the feed.
Run streamSnapshots(QQuickView& view, SnapshotFeed* feed, StickCheckProvider* provider, int rate, int seconds) {
    Run run;
    const long count = static_cast<long>(rate) * seconds;
    const long long t0 = monotonicNs() + 200'000'000LL;
    const long long end = t0 + static_cast<long long>(seconds) * 1'000'000'000LL;

    // The stick check measures the pad under test: one pad of its own, which streams.
    const auto benchPad = [](int lsX, int lsY) {
        Gamepad g;
        g.pads = {PadState{0, 1000, QStringLiteral("bench/#0"), QStringLiteral("Bench Pad"), lsX, lsY, 0, 0, 0, 0}};
        g.names[0] = g.pads.first().name;
        g.lsX = lsX;
        g.lsY = lsY;
        g.instanceId = 1000;
        g.identity = g.pads.first().identity;
        g.moved = true;
        return g;
    };
    feed->addLatest(QVariant::fromValue(benchPad(0, 0)));
    QCoreApplication::processEvents();
    provider->resetRange(0);
    provider->beginRange(0);
    ChannelReceiver inbound([feed](const QVariant& message) { feed->addLatest(message); });
    // Subscribed after the page's holder: it sees each snapshot right after the holder took it in.
    long taken = 0;
    const auto probe = feed->listen([&](const QVariant&) {
        const long long due = t0 + static_cast<long long>(double(taken) * 1e9 / rate);
        run.delayMs.push_back(double(monotonicNs() - due) / 1e6);
        ++taken;
        ++run.lines;
    });

    Measurement measurement(view, run, t0, end);
    std::atomic<bool> stop{false};
    std::thread generator([sender = inbound.sender(), count, rate, t0, &stop, benchPad] {
        for (long k = 0; k < count && !stop; ++k) {
            const long long due = t0 + static_cast<long long>(double(k) * 1e9 / rate);
            timespec ts{static_cast<time_t>(due / 1'000'000'000LL), static_cast<long>(due % 1'000'000'000LL)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
            }
            // One turn a second along a circle of 30000 raw units.
            const double a = 2.0 * std::numbers::pi * double(k % rate) / rate;
            sender.send(QVariant::fromValue(benchPad(static_cast<int>(std::lround(30000 * std::cos(a))),
                                                     static_cast<int>(std::lround(-30000 * std::sin(a))))));
        }
    });
    measurement.runLoop(nullptr, nullptr, [&] { return taken >= count; });
    stop = true;
    generator.join();
    probe->cancel();
    return run;
}

void printRun(int rate, const Run& r, bool frameTarget = false) {
    const long over = std::count_if(r.frameMs.begin(), r.frameMs.end(), [](double ms) { return ms > 17.0; });
    const double maxDelay = r.delayMs.empty() ? NAN : *std::max_element(r.delayMs.begin(), r.delayMs.end());
    std::printf("%-10d %7ld %9s %7zu %6.2fms %6.2fms %10ld %7.2fms %7.2fms %7.2fms %7.1f%% %7.1f%%\n", rate, r.lines,
                r.completed ? "yes" : "NO", r.frameMs.size(), percentile(r.frameMs, 0.5), percentile(r.frameMs, 0.99),
                over, percentile(r.delayMs, 0.5), percentile(r.delayMs, 0.99), maxDelay, 100.0 * r.uiCpuShare,
                100.0 * r.renderShare);
    if (frameTarget)
        std::printf("  frame p99 / 17 ms target: %.2f\n", percentile(r.frameMs, 0.99) / 17.0);
    else if (rate == 8000)
        std::printf("  worst intake delay / 50 ms target: %.2f\n", maxDelay / 50.0);
}

void printHeader(const char* unit) {
    std::printf("%-10s %7s %9s %7s %8s %8s %10s %9s %9s %9s %8s %8s\n", unit, "taken", "complete", "frames",
                "frame50", "frame99", "over17ms", "delay50", "delay99", "delayMax", "uiCPU", "render");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    TestScreen screen;
    if (!screen.show())
        return 1;
    QQuickView& view = screen.view();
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
    printHeader("lines/s");
    std::vector<Run> pollrate;
    for (const int rate : {1000, 8000}) {
        pollrate.push_back(streamLines(view, provider, rate, seconds));
        printRun(rate, pollrate.back());
    }
    // The list follows the run at most 30 times a second, so the frames above are only those the
    // list asks for. Whether the UI thread keeps the display's pace while lines stream shows when
    // something asks for every frame, as any running animation does: a small spinning square.
    QQmlComponent probeComponent(view.engine());
    probeComponent.setData("import QtQuick\nRectangle { width: 4; height: 4; color: \"#20808080\"\n"
                           "RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } }",
                           QUrl());
    auto* probe = qobject_cast<QQuickItem*>(probeComponent.create());
    if (!probe) {
        std::fprintf(stderr, "%s\n", qPrintable(probeComponent.errorString()));
        return 1;
    }
    probe->setParentItem(view.rootObject());
    std::printf("with an animation running (every frame asked for)\n");
    printRun(1000, streamLines(view, provider, 1000, seconds), true);
    delete probe;

    // The stick check page, as its navigation button shows it.
    QObject* body = view.rootObject()->property("body").value<QObject*>();
    body->setProperty("currentRoute", int(Routes::stickCheck));
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    auto* stickCheck =
        qobject_cast<StickCheckProvider*>(findByProperty(view.rootObject(), "body.pageIndex.page.provider"));
    if (!stickCheck) {
        std::fprintf(stderr, "the stick check page has no holder\n");
        return 1;
    }
    std::printf("\nstick check page (left stick's range running) under a stream of snapshots, %d s per rate\n",
                seconds);
    printHeader("snaps/s");
    std::vector<Run> sticks;
    for (const int rate : {1000, 8000}) {
        sticks.push_back(streamSnapshots(view, screen.gamepad().stream(), stickCheck, rate, seconds));
        printRun(rate, sticks.back());
    }
    std::printf("\nUI thread CPU, stick check / report rate: %.2f at 1000/s, %.2f at 8000/s (target at 1000/s: <= 1)\n",
                sticks[0].uiCpuShare / pollrate[0].uiCpuShare, sticks[1].uiCpuShare / pollrate[1].uiCpuShare);
    screen.gamepad().dispose();
    return 0;
}
