// What the button check's fine pumps cost: the input worker (its real SDL code, with the UI side
// that receives its messages) on two virtual pads, pumping at its normal pace (every 10 ms) and at
// the button page's (PumpInterval::kFineUs), side by side, with the pads still and with one pad
// moving at 1000 Hz. Per pace: the pumps a second it really made (from the pads' update count) and
// the process's CPU time as a share of one core, median and highest over the runs.
//
// Usage: bench_input_pump [runs=5] [seconds=3]
#include "input/message_channel.h"
#include "input/sdl2_isolate.h"
#include "models/gamepad_model.h"
#include "padshim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `ms`.
void spin(int ms) {
    QTimer::singleShot(ms, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

struct Sample {
    double cpuShare;
    double pumpsPerSecond;
};

Sample measure(int pumpUs, bool moving, double seconds) {
    qputenv("PADSHIM_PADS", "Pad A,Pad B");
    qunsetenv("PADSHIM_SCRIPT");
    if (moving)
        qputenv("PADSHIM_RATE", "1000");
    else
        qunsetenv("PADSHIM_RATE");
    CommandSender commands;
    long messages = 0;
    ChannelReceiver receiver([&](const QVariant& m) {
        if (m.metaType() == QMetaType::fromType<CommandSender>())
            commands = m.value<CommandSender>();
        ++messages;
    });
    auto worker = SDL2Isolate::spawn(receiver.sender());
    QElapsedTimer wait;
    wait.start();
    while (!commands.isValid() && wait.elapsed() < 10000)
        spin(10);
    commands.send(QVariant::fromValue(PumpInterval{pumpUs}));
    spin(500); // the pads attached, the pace taken, the first pumps done
    const double cpu0 = cpuSeconds();
    const int updates0 = padshim::updates(0);
    QElapsedTimer clock;
    clock.start();
    spin(int(seconds * 1000));
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const Sample sample{(cpuSeconds() - cpu0) / wall, double(padshim::updates(0) - updates0) / wall};
    worker->terminate();
    worker->waitForEnd(std::chrono::seconds(10));
    return sample;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The worker must see the virtual pads: the shim goes in before SDL.
    if (!std::getenv("PADBENCH_PUMP_BENCH_CHILD")) {
        setenv("LD_PRELOAD", PADSHIM_PATH, 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("PADBENCH_PUMP_BENCH_CHILD", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 3.0;
    if (!padshim::loaded()) {
        std::fprintf(stderr, "the virtual-pad shim is not loaded\n");
        return 1;
    }
    std::printf("input worker pace: %d runs of %.1f s each, CPU of the whole process in %% of one core\n\n", runs,
                seconds);
    std::printf("%-24s %12s %12s %12s %12s\n", "pads", "pace", "pumps/s", "CPU median", "CPU highest");
    for (const bool moving : {false, true}) {
        double normalCpu = 0;
        for (const int pace : {PumpInterval::kNormalUs, PumpInterval::kFineUs}) {
            std::vector<double> cpu, pumps;
            for (int r = 0; r < runs; ++r) {
                const Sample s = measure(pace, moving, seconds);
                cpu.push_back(100.0 * s.cpuShare);
                pumps.push_back(s.pumpsPerSecond);
            }
            const double m = median(cpu);
            if (pace == PumpInterval::kNormalUs)
                normalCpu = m;
            char paceText[32];
            std::snprintf(paceText, sizeof paceText, "%.1f ms", pace / 1000.0);
            std::printf("%-24s %12s %12.0f %11.2f%% %11.2f%%", moving ? "one moving at 1000 Hz" : "still", paceText,
                        median(pumps), m, *std::max_element(cpu.begin(), cpu.end()));
            if (pace != PumpInterval::kNormalUs && normalCpu > 0)
                std::printf("   (x%.1f)", m / normalCpu);
            std::printf("\n");
        }
    }
    return 0;
}
