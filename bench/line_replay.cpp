// A stand-in for the sampler in mode "duration" that writes its interval lines on a fixed
// schedule, so that the screen benchmark can stream more lines per second than a pad reports.
//
// Usage: bench_line_replay duration <count>
// Environment: BENCH_RATE (lines per second), BENCH_T0_NS (CLOCK_MONOTONIC nanoseconds of line 0;
// line i is written at T0 + i / rate).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

void writeAll(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, size);
        if (n <= 0)
            std::exit(1);
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void sleepUntil(long long ns) {
    timespec due{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* rateText = std::getenv("BENCH_RATE");
    const char* t0Text = std::getenv("BENCH_T0_NS");
    if (argc < 3 || std::strcmp(argv[1], "duration") != 0 || !rateText || !t0Text) {
        std::fprintf(stderr, "usage: BENCH_RATE=<lines/s> BENCH_T0_NS=<ns> bench_line_replay duration <count>\n");
        return 1;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    const double rate = std::strtod(rateText, nullptr);
    const long long t0 = std::strtoll(t0Text, nullptr, 10);

    const char head[] = "start|0\nduration test\n";
    writeAll(head, sizeof head - 1);
    // Intervals around the period, with a little jitter, as a real run shows them.
    const double period = 1000.0 / rate;
    char line[64];
    for (long i = 0; i < count; ++i) {
        sleepUntil(t0 + static_cast<long long>(static_cast<double>(i) * 1e9 / rate));
        const double jitter = static_cast<double>((i * 7919) % 21 - 10) / 100.0 * period;
        const int n = std::snprintf(line, sizeof line, "|%ld|%f\n", i, period + jitter);
        writeAll(line, static_cast<std::size_t>(n));
    }
    writeAll("exit|0", 6);
    return 0;
}
