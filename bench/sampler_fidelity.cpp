// How faithfully stickprobe reports a device it cannot see: the virtual-pad shim plays a pad that
// reports at a fixed rate on an absolute clock, passing every report to SDL as Linux's evdev does
// (PADSHIM_QUEUE), and this program runs the real sampler against it and compares what the
// sampler printed with what the pad did, report by report, from the pad's own tick log.
//
// Report rate (duration mode, the pad moving X and Y together on every report), per rate from
// 125 Hz to 8 kHz, for a steady pad and for one that drops out 4 ms in every 100 ms, on an idle
// machine and with the machine loaded (one busy thread per core beside the sampler, for the
// length of the run): the reports the pad delivered after the sampler's reference against the
// lines the sampler wrote, the pad's own mean rate over those reports against the sampler's, the
// pad's median and p99 interval against the sampler's, and the share of reports that SDL handed
// over several in one pump (bunched: they share their pump's time).
//
// Pace (resolution mode, one axis): the values the pad set against the lines, the latency from a
// value's setting to its line's arrival here, and the sampler's CPU use. Then the report rate at
// 1000 Hz under three scheduling set-ups, to show why the sampler asks for nice -20.
//
// Usage: bench_sampler_fidelity [runs=3] [seconds=2]
#include "percentile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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

struct Tick {
    int64_t ns;
    int value;
    unsigned update; // applied values: SDL's update of the pad that applied it
};

struct Run {
    std::vector<Line> lines;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::vector<Tick> sets;    // pad 0, axis 0: what the pad reported
    std::vector<Tick> applies; // pad 0, axis 0: what SDL's updates took in
};

// One busy thread per core, for as long as it lives: the machine's own load beside the sampler.
class Load {
public:
    explicit Load(bool on) {
        if (!on)
            return;
        const unsigned n = std::max(1U, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                std::vector<uint64_t> scratch(1 << 16, 1);
                uint64_t x = 88172645463325252ULL;
                // Bounded: a load never outlives its run by more than a minute, whatever happens.
                const int64_t until = nowNs() + int64_t{60} * 1000000000;
                while (!stop_.load(std::memory_order_relaxed) && nowNs() < until) {
                    for (int k = 0; k < 4096; ++k) {
                        x ^= x << 13;
                        x ^= x >> 7;
                        x ^= x << 17;
                        scratch[x & (scratch.size() - 1)] += x;
                    }
                }
                sink_ += scratch[x & 1023];
            });
    }
    ~Load() {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sink_{0};
    std::vector<std::thread> threads_;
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
        std::size_t from = 0, pos;
        while ((pos = pending.find('\n', from)) != std::string::npos) {
            run.lines.push_back({pending.substr(from, pos - from), t});
            from = pos + 1;
        }
        pending.erase(0, from);
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = static_cast<double>(nowNs() - start) / 1e9;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

    std::ifstream ticks(tickLog);
    std::string line;
    while (std::getline(ticks, line)) {
        std::istringstream words(line);
        std::string kind;
        long long ns = 0;
        int pad = 0, axis = 0, value = 0;
        unsigned update = 0;
        words >> kind >> ns >> pad >> axis >> value >> update;
        if (!words.fail() || (kind == "set" && words.eof())) {
            if (pad == 0 && axis == 0)
                (kind == "set" ? run.sets : run.applies).push_back({ns, value, update});
        }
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

// The report-rate figures of a set of runs of one kind, pooled.
struct RateFigures {
    std::vector<double> sampler; // the sampler's intervals, ms (printed / 0.975)
    std::vector<double> pad;     // the pad's own intervals over the same reports, ms
    std::vector<double> meanErrors; // per run: sampler mean rate / pad mean rate - 1
    long padReports = 0;  // reports the pad delivered after the sampler's reference
    long lines = 0;       // lines the sampler wrote
    long bunched = 0;     // of the pad's reports, those that came several in one update
    int runs = 0;
};

void addRate(RateFigures& f, const Run& run) {
    std::vector<double> intervals;
    for (const Line& l : run.lines) {
        const auto fields = splitBar(l.text);
        if (fields.size() == 3 && fields[0].empty())
            intervals.push_back(std::strtod(fields[2].c_str(), nullptr) / 0.975);
    }
    if (run.applies.empty() || intervals.empty())
        return;
    // The reports of the first update that brought any only set the sampler's reference.
    const unsigned reference = run.applies.front().update;
    std::size_t first = 0;
    while (first < run.applies.size() && run.applies[first].update == reference)
        ++first;
    std::map<unsigned, int> perUpdate;
    for (const Tick& a : run.applies)
        ++perUpdate[a.update];
    // When each applied value was set: the pattern repeats only every 8571 reports, so the latest
    // set of a value before it was applied is that report.
    std::multimap<int, int64_t> setTimes;
    for (const Tick& s : run.sets)
        setTimes.emplace(s.value, s.ns);
    const auto setTime = [&](const Tick& a) {
        int64_t best = -1;
        auto [from, to] = setTimes.equal_range(a.value);
        for (auto it = from; it != to; ++it)
            if (it->second <= a.ns && it->second > best)
                best = it->second;
        return best;
    };
    // The pad's own times of the reports the sampler timed: from the last one of its reference to
    // as many after it as the sampler wrote lines (a pump may bring more than the count needs).
    const long delivered = static_cast<long>(run.applies.size() - first);
    const std::size_t end = std::min(run.applies.size(), first + intervals.size());
    std::vector<int64_t> times;
    for (std::size_t i = first - 1; i < end; ++i)
        times.push_back(setTime(run.applies[i]));
    if (std::find(times.begin(), times.end(), -1) != times.end()) {
        std::fprintf(stderr, "a report the pad applied was never set: run left out\n");
        return;
    }
    for (std::size_t i = 1; i < times.size(); ++i)
        f.pad.push_back(static_cast<double>(times[i] - times[i - 1]) / 1e6);
    for (std::size_t i = first; i < run.applies.size(); ++i)
        f.bunched += perUpdate[run.applies[i].update] > 1;
    double sum = 0;
    for (double v : intervals)
        sum += v;
    const double padSpanMs = static_cast<double>(times.back() - times.front()) / 1e6;
    if (times.size() > 1 && padSpanMs > 0)
        f.meanErrors.push_back((static_cast<double>(intervals.size()) / sum) /
                                   (static_cast<double>(times.size() - 1) / padSpanMs) -
                               1.0);
    f.padReports += delivered;
    f.lines += static_cast<long>(intervals.size());
    f.sampler.insert(f.sampler.end(), intervals.begin(), intervals.end());
    ++f.runs;
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? NAN : s / static_cast<double>(v.size());
}

// The pad: `rate` reports a second on an absolute clock, every report passed to SDL.
std::map<std::string, std::string> padAt(int rate, const char* axes, bool dropout) {
    std::map<std::string, std::string> env{{"PADSHIM_RATE", std::to_string(rate)},
                                           // well after the sampler has opened the pad: no
                                           // report falls into SDL's first pump
                                           {"PADSHIM_START_MS", "300"},
                                           {"PADSHIM_AXES", axes},
                                           {"PADSHIM_QUEUE", "1"}};
    if (dropout)
        env["PADSHIM_DROPOUT"] = "4/100";
    return env;
}

void printRateRow(int rate, const char* kind, const RateFigures& f) {
    const double padMedian = percentile(f.pad, 0.5), samplerMedian = percentile(f.sampler, 0.5);
    const double padMean = 1000.0 / mean(f.pad), samplerMean = 1000.0 / mean(f.sampler);
    std::vector<double> errors = f.meanErrors;
    double worst = 0;
    for (double e : errors)
        worst = std::abs(e) > std::abs(worst) ? e : worst;
    std::printf("%6d %-16s %8ld %8ld %10.1f %10.1f %+8.3f%% %+8.3f%% %9.4f %9.4f %+8.3f%% %8.4f %8.4f %6.1f%%\n", rate,
                kind, f.padReports, f.lines, padMean, samplerMean, 100.0 * mean(errors), 100.0 * worst, padMedian,
                samplerMedian, 100.0 * (samplerMedian - padMedian) / padMedian, percentile(f.pad, 0.99),
                percentile(f.sampler, 0.99),
                f.padReports > 0 ? 100.0 * static_cast<double>(f.bunched) / static_cast<double>(f.padReports) : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
    const int rates[] = {125, 250, 500, 1000, 2000, 4000, 8000};

    std::printf("stickprobe fidelity: %d runs per row of %.1f s each, figures pooled over the runs; the pad passes "
                "every report (as evdev does)\n",
                runs, seconds);
    std::printf("load: %u busy threads beside the sampler during the loaded runs\n\n",
                std::max(1U, std::thread::hardware_concurrency()));
    std::printf("report rate (duration mode, X and Y on every report)\n");
    std::printf("%6s %-16s %8s %8s %10s %10s %9s %9s %9s %9s %9s %8s %8s %7s\n", "Hz", "pad, machine", "pad rep",
                "lines", "pad mean", "samp mean", "mean err", "worst", "pad med", "samp med", "med err", "pad p99",
                "samp p99", "bunched");
    for (int rate : rates) {
        const std::string count = std::to_string(std::max(100, static_cast<int>(rate * seconds)));
        for (const bool loaded : {false, true}) {
            for (const bool dropout : {false, true}) {
                RateFigures f;
                for (int r = 0; r < runs; ++r) {
                    const Load load(loaded);
                    addRate(f, runSampler({"duration", count}, padAt(rate, "0,1", dropout)));
                }
                const std::string kind = std::string(dropout ? "dropouts" : "steady") + (loaded ? ", loaded" : ", idle");
                printRateRow(rate, kind.c_str(), f);
            }
        }
    }

    std::printf("\npace (resolution mode, one axis): every value the pad set after the first line, as a line\n");
    std::printf("%6s %-8s %9s %9s %9s %12s %12s %6s\n", "Hz", "machine", "pad set", "lines", "in order", "lat med us",
                "lat p99 us", "CPU");
    for (int rate : rates) {
        for (const bool loaded : {false, true}) {
            long padSet = 0, lines = 0, inOrder = 0;
            std::vector<double> latencyUs;
            double cpu = 0;
            const std::string count = std::to_string(std::max(100, static_cast<int>(rate * seconds)));
            for (int r = 0; r < runs; ++r) {
                const Load load(loaded);
                const Run run = runSampler({"resolution", count, "0"}, padAt(rate, "0", false));
                std::vector<std::pair<int, int64_t>> shown; // value, arrival
                for (const Line& l : run.lines) {
                    const auto fields = splitBar(l.text);
                    if (fields.size() == 7 && fields[0].empty())
                        shown.emplace_back(std::atoi(fields[2].c_str()), l.arrivalNs);
                }
                if (shown.empty())
                    continue;
                // The pad's values from the one the first line shows to the one the last shows.
                std::size_t from = 0;
                while (from < run.sets.size() && run.sets[from].value != shown.front().first)
                    ++from;
                std::size_t matched = 0;
                for (std::size_t i = from; i < run.sets.size() && matched < shown.size(); ++i, ++matched) {
                    if (run.sets[i].value != shown[matched].first)
                        break;
                    latencyUs.push_back(static_cast<double>(shown[matched].second - run.sets[i].ns) / 1000.0);
                }
                padSet += static_cast<long>(std::min(run.sets.size() - std::min(from, run.sets.size()), shown.size()));
                lines += static_cast<long>(shown.size());
                inOrder += static_cast<long>(matched);
                cpu += run.cpuSeconds / run.wallSeconds;
            }
            std::printf("%6d %-8s %9ld %9ld %9ld %12.1f %12.1f %5.0f%%\n", rate, loaded ? "loaded" : "idle", padSet,
                        lines, inOrder, percentile(latencyUs, 0.5), percentile(latencyUs, 0.99), 100.0 * cpu / runs);
        }
    }

    // Scheduling: a spinning SCHED_FIFO task is throttled by the kernel's real-time limit.
    const int longRun = static_cast<int>(5000 * seconds / 2);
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
            const Run run = runSampler({"duration", std::to_string(longRun)}, padAt(1000, "0", false), s.wrapper);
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
