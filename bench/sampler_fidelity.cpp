// How faithfully stickprobe reports a device it cannot see: the virtual-pad shim plays a pad
// that reports at a fixed rate on an absolute clock, and this program runs the real sampler
// against it and compares what the sampler printed with what the pad did.
//
// Per rate: the true interval, the median and p99 of the printed interval / 0.975, the relative
// error of the median, the share of device reports that became a line, the reports lost before
// SDL saw them (two reports within one poll of the sampler), the latency from the shim's value
// change to the line's arrival here (median, p99) and the sampler's CPU use. Then the same run
// at 1000 Hz under three scheduling set-ups, to show why the sampler asks for nice -20.
//
// Usage: bench_sampler_fidelity [samples=1000] [runs=3]
#include "percentile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

struct Line {
    std::string text;
    int64_t arrivalNs;
};

struct Run {
    std::vector<Line> lines;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::vector<std::pair<int64_t, int>> sets;    // shim set time, value
    std::vector<std::pair<int64_t, int>> applies; // shim apply time, value
};

// Starts the sampler with the shim preloaded, timestamps every line the moment it arrives.
Run runSampler(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv,
               const std::vector<std::string>& wrapper = {}) {
    Run run;
    const std::string tickLog = "/tmp/padbench-fidelity-" + std::to_string(getpid()) + ".ticks";
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "PADSHIM_", 8) != 0)
            envStrings.emplace_back(*e);
    }
    envStrings.push_back(std::string("LD_PRELOAD=") + PADSHIM_PATH);
    envStrings.push_back("SDL_VIDEODRIVER=dummy");
    envStrings.push_back("PADSHIM_TICKLOG=" + tickLog);
    for (const auto& [k, v] : extraEnv)
        envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvStrings = wrapper;
    argvStrings.push_back(STICKPROBE_PATH);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int64_t start = nowNs();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror("posix_spawn");
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    std::string pending;
    char buffer[65536];
    for (;;) {
        // A run that stops producing lines for a minute is stuck: end it rather than hang.
        pollfd pfd{pipeFds[0], POLLIN, 0};
        if (poll(&pfd, 1, 60000) == 0) {
            std::fprintf(stderr, "sampler produced nothing for 60 s, killed\n");
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        const int64_t t = nowNs();
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t pos;
        while ((pos = pending.find('\n')) != std::string::npos) {
            run.lines.push_back({pending.substr(0, pos), t});
            pending.erase(0, pos + 1);
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = static_cast<double>(nowNs() - start) / 1e9;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

    std::ifstream ticks(tickLog);
    std::string kind;
    long long ns = 0;
    int pad = 0, axis = 0, value = 0;
    while (ticks >> kind >> ns >> pad >> axis >> value) {
        (kind == "set" ? run.sets : run.applies).emplace_back(ns, value);
    }
    std::remove(tickLog.c_str());
    return run;
}

std::vector<std::string> splitBar(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '|'))
        fields.push_back(f);
    return fields;
}

struct Figures {
    std::vector<double> intervals; // printed / 0.975
    std::vector<double> latencyUs;
    double lineShare = 0, lostShare = 0, cpu = 0;
    int runs = 0;
};

void addDuration(Figures& f, const Run& run) {
    int64_t lastArrival = 0;
    int lines = 0;
    for (const Line& l : run.lines) {
        const auto fields = splitBar(l.text);
        if (fields.size() == 3 && fields[0].empty()) {
            f.intervals.push_back(std::strtod(fields[2].c_str(), nullptr) / 0.975);
            lastArrival = l.arrivalNs;
            ++lines;
        }
    }
    // Reports the device made while the run was collecting lines.
    const auto reports = std::count_if(run.sets.begin(), run.sets.end(),
                                       [&](const auto& s) { return s.first <= lastArrival; });
    const auto applied = std::count_if(run.applies.begin(), run.applies.end(),
                                       [&](const auto& s) { return s.first <= lastArrival; });
    if (reports > 0) {
        f.lineShare += static_cast<double>(lines) / static_cast<double>(reports);
        f.lostShare += static_cast<double>(reports - applied) / static_cast<double>(reports);
    }
    f.cpu += run.cpuSeconds / run.wallSeconds;
    ++f.runs;
}

void addLatency(Figures& f, const Run& run) {
    // The pattern's values repeat only every 8571 reports: the latest set of a value before the
    // line arrived is the report that line shows.
    std::multimap<int, int64_t> setTimes;
    for (const auto& [ns, value] : run.sets)
        setTimes.emplace(value, ns);
    for (const Line& l : run.lines) {
        const auto fields = splitBar(l.text);
        if (fields.size() != 7 || !fields[0].empty())
            continue;
        const int value = std::atoi(fields[2].c_str());
        int64_t best = -1;
        auto [from, to] = setTimes.equal_range(value);
        for (auto it = from; it != to; ++it)
            if (it->second <= l.arrivalNs && it->second > best)
                best = it->second;
        if (best >= 0)
            f.latencyUs.push_back(static_cast<double>(l.arrivalNs - best) / 1000.0);
    }
}

// The pad reports until the sampler has its count and quits SDL.
std::map<std::string, std::string> padAt(int rate) {
    return {{"PADSHIM_RATE", std::to_string(rate)}, {"PADSHIM_START_MS", "50"}, {"PADSHIM_AXES", "0"}};
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int samples = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string count = std::to_string(samples);

    std::printf("stickprobe fidelity: %d samples, %d runs per rate (figures pooled over the runs)\n\n", samples, runs);
    std::printf("%7s %9s %10s %10s %9s %8s %8s %12s %12s %6s\n", "rate Hz", "true ms", "median ms", "p99 ms",
                "med err", "lines", "lost", "lat med us", "lat p99 us", "CPU");
    for (int rate : {125, 250, 500, 1000, 2000, 8000}) {
        Figures f;
        for (int r = 0; r < runs; ++r) {
            addDuration(f, runSampler({"duration", count}, padAt(rate)));
            addLatency(f, runSampler({"resolution", count, "0"}, padAt(rate)));
        }
        const double trueMs = 1000.0 / rate;
        const double median = percentile(f.intervals, 0.5);
        std::printf("%7d %9.4f %10.4f %10.4f %8.3f%% %7.1f%% %7.1f%% %12.1f %12.1f %5.0f%%\n", rate, trueMs, median,
                    percentile(f.intervals, 0.99), 100.0 * (median - trueMs) / trueMs, 100.0 * f.lineShare / f.runs,
                    100.0 * f.lostShare / f.runs, percentile(f.latencyUs, 0.5), percentile(f.latencyUs, 0.99),
                    100.0 * f.cpu / f.runs);
    }

    // Scheduling: a spinning SCHED_FIFO task is throttled by the kernel's real-time limit.
    const int longRun = 5 * samples;
    std::printf("\nscheduling at 1000 Hz, %d samples, %d runs: intervals over 20 ms (false outliers) and the longest\n",
                longRun, runs);
    struct Setup {
        const char* name;
        std::vector<std::string> wrapper;
    };
    const Setup setups[] = {{"nice -20 (the sampler's own choice)", {}},
                            {"SCHED_FIFO 1 (chrt -f 1)", {"chrt", "-f", "1"}},
                            {"nice 0 (priority refused)", {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}}};
    for (const Setup& s : setups) {
        int over = 0;
        double longest = 0;
        std::vector<double> all;
        for (int r = 0; r < runs; ++r) {
            const Run run = runSampler({"duration", std::to_string(longRun)}, padAt(1000), s.wrapper);
            for (const Line& l : run.lines) {
                const auto fields = splitBar(l.text);
                if (fields.size() == 3 && fields[0].empty()) {
                    const double ms = std::strtod(fields[2].c_str(), nullptr) / 0.975;
                    all.push_back(ms);
                    over += ms > 20.0;
                    longest = std::max(longest, ms);
                }
            }
        }
        std::printf("  %-38s lines %6zu  median %.4f ms  p99 %.4f ms  >20 ms: %d  longest %.1f ms\n", s.name,
                    all.size(), percentile(all, 0.5), percentile(all, 0.99), over, longest);
    }
    return 0;
}
