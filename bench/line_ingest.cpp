// How much user-interface time the test holders need per sampler line. Recorded output of the
// real sampler (run against the virtual pad) is fed line by line through the line splitter into
// PollrateProvider and ResolutionProvider, with a listener that reads what a screen would read
// on every notification (the changed row, the counters, the figures). Each holder is fed at full
// speed and paced at 1000 and 8000 lines/s.
//
// Per holder and rate: lines/s achieved, the holder's capacity (lines per second of its own
// time), the median and p99 time per line including the notifications, and the share of the
// wall time the holder used.
//
// Usage: bench_line_ingest [runs=5]
#include "common/process/line_splitter.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include "percentile.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What the sampler writes for `args`, the pad reporting at `rateHz`.
QByteArray record(const QStringList& args, int rateHz, const char* axes) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", PADSHIM_PATH);
    env.insert("SDL_VIDEODRIVER", "dummy");
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    env.insert("PADSHIM_RATE", QString::number(rateHz));
    env.insert("PADSHIM_AXES", axes);
    env.insert("PADSHIM_START_MS", "50");
    probe.setProcessEnvironment(env);
    probe.start(STICKPROBE_PATH, args);
    if (!probe.waitForFinished(120000)) {
        probe.kill();
        probe.waitForFinished();
    }
    return probe.readAllStandardOutput();
}

// Every line with its line feed, as one read each.
std::vector<QByteArray> linesOf(const QByteArray& output) {
    std::vector<QByteArray> lines;
    for (const QByteArray& line : output.split('\n'))
        lines.push_back(line + '\n');
    if (!lines.empty())
        lines.back().chop(1); // "exit|0" has no line feed
    return lines;
}

struct Result {
    std::vector<double> perLineUs;
    double workSeconds = 0;
    double wallSeconds = 0;
    qsizetype lines = 0;
};

// Feeds `lines` into `take` at `rate` lines/s (0: back to back), timing each line.
void feed(const std::vector<QByteArray>& lines, double rate, const std::function<void(const QString&)>& take,
          Result& result) {
    LineSplitter splitter;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (rate > 0) {
            const auto due = start + std::chrono::nanoseconds(static_cast<long long>(double(i) * 1e9 / rate));
            std::this_thread::sleep_until(due);
        }
        const auto before = Clock::now();
        splitter.feed(lines[i], take);
        if (i + 1 == lines.size())
            splitter.finish(take);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
        result.perLineUs.push_back(us);
        result.workSeconds += us / 1e6;
    }
    result.wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    result.lines += qsizetype(lines.size());
}

void print(const char* holder, const char* rate, const Result& r, int runs) {
    std::printf("%-11s %-10s %5d %9lld %12.0f %12.0f %10.2f %10.2f %8.2f%%\n", holder, rate, runs,
                static_cast<long long>(r.lines), double(r.lines) / r.wallSeconds, double(r.lines) / r.workSeconds,
                percentile(r.perLineUs, 0.5), percentile(r.perLineUs, 0.99), 100.0 * r.workSeconds / r.wallSeconds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::printf("recording the sampler against the virtual pad...\n");
    const std::vector<QByteArray> durationLines = linesOf(record({"duration", "3000"}, 2000, "0"));
    const std::vector<QByteArray> resolutionLines = linesOf(record({"resolution", "1500", "0"}, 2000, "0"));
    std::printf("recorded %zu duration lines and %zu resolution lines (status lines included)\n\n",
                durationLines.size(), resolutionLines.size());
    if (durationLines.size() < 3000 || resolutionLines.size() < 1500) {
        std::printf("the recording is short: is the shim built and the sampler runnable?\n");
        return 1;
    }

    // A listener that reads what a screen reads on every notification.
    PollrateProvider pollrate;
    pollrate.setSampleCount(3000);
    qsizetype sink = 0; // printed at the end, so the reads cannot be left out
    QObject::connect(pollrate.durationList(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) {
                         const auto* model = pollrate.durationList();
                         sink += model->data(from, DurationListModel::DurationRole).toString().size() +
                                 model->data(from, DurationListModel::OutlierRole).toBool();
                     });
    QObject::connect(&pollrate, &PollrateProvider::receivedCountChanged, [&] { sink += pollrate.receivedCount(); });
    QObject::connect(&pollrate, &PollrateProvider::figuresChanged, [&] {
        sink += pollrate.maxText().size() + pollrate.minText().size() + pollrate.avgText().size() +
                pollrate.rateText().size() + pollrate.outliersText().size();
    });

    ResolutionProvider resolution;
    resolution.setSampleCount(1500);
    QObject::connect(resolution.paceTable(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) {
                         const auto* model = resolution.paceTable();
                         sink += model->data(from, PaceTableModel::ValueTextRole).toString().size() +
                                 model->data(from, PaceTableModel::PaceTextRole).toString().size() +
                                 model->data(from, PaceTableModel::SpeedTextRole).toString().size() +
                                 model->data(from, PaceTableModel::FastRole).toBool();
                     });
    QObject::connect(&resolution, &ResolutionProvider::receivedCountChanged,
                     [&] { sink += resolution.receivedCount(); });
    QObject::connect(&resolution, &ResolutionProvider::figuresChanged, [&] {
        sink += resolution.minPace() + resolution.maxPace() + resolution.avgPace() + resolution.singleLevel() +
                resolution.singleLevelAvg();
    });

    const auto takePollrate = [&](const QString& line) { pollrate.listData(line); };
    const auto takeResolution = [&](const QString& line) { resolution.listData(line); };

    std::printf("%-11s %-10s %5s %9s %12s %12s %10s %10s %9s\n", "holder", "rate", "runs", "lines", "lines/s",
                "capacity/s", "median us", "p99 us", "UI share");
    for (const auto& [label, rate] : {std::pair{"full speed", 0.0}, {"1000/s", 1000.0}, {"8000/s", 8000.0}}) {
        Result p;
        Result r;
        for (int run = 0; run < runs; ++run) {
            pollrate.reset();
            feed(durationLines, rate, takePollrate, p);
            if (!pollrate.complete())
                std::printf("poll-rate run %d did not complete\n", run);
            resolution.reset();
            feed(resolutionLines, rate, takeResolution, r);
            if (!resolution.complete())
                std::printf("pace run %d did not complete\n", run);
        }
        print("pollrate", label, p, runs);
        print("resolution", label, r, runs);
    }
    std::printf("\n(listener checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
