// rig-emulator: the latency rig in software on a pseudo-terminal, for trying the latency page by
// hand, screenshots and benchmarks (tests link RigEmulator itself).
//
//   rig-emulator [--fifo <shim button pipe>] [--pad N] [--button N] [--loopback]
//                [--process-us N] [--period-us N] [--transport-us N] [--delay-us N] [--jitter-us N]
//                [--drop P] [--garble P] [--miss N] [--early N] [--silent-pad] [--pull N]
//                [--greeting rig|other-version|not-a-rig|silent] [--drift-ppm X] [--seed N]
//
// Prints "pty <path>", serves it until its standard input closes, then prints one line per press,
// "press <id> <injected press ns> <injected release ns> <early 0|1> <missed 0|1>". Lines on its
// standard input rewire it meanwhile: "loopback 1" (self-test), "loopback 0" (the pad), "pull".
#include "rig_emulator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    RigEmulatorOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        const auto take = [&] {
            ++i;
            return v;
        };
        if (a == "--fifo")
            o.padFifo = QString::fromLocal8Bit(take());
        else if (a == "--pad")
            o.pad = std::atoi(take());
        else if (a == "--button")
            o.button = std::atoi(take());
        else if (a == "--loopback")
            o.loopback = true;
        else if (a == "--process-us")
            o.padProcessUs = std::atoi(take());
        else if (a == "--period-us")
            o.padPeriodUs = std::atoi(take());
        else if (a == "--transport-us")
            o.padTransportUs = std::atoi(take());
        else if (a == "--delay-us")
            o.lineDelayUs = std::atoi(take());
        else if (a == "--jitter-us")
            o.lineJitterUs = std::atoi(take());
        else if (a == "--drop")
            o.dropByte = std::atof(take());
        else if (a == "--garble")
            o.garbleByte = std::atof(take());
        else if (a == "--miss")
            o.missEvery = std::atoi(take());
        else if (a == "--early")
            o.earlyEvery = std::atoi(take());
        else if (a == "--silent-pad")
            o.padSilent = true;
        else if (a == "--pull")
            o.pullAfterPresses = std::atoi(take());
        else if (a == "--drift-ppm")
            o.driftPpm = std::atof(take());
        else if (a == "--seed")
            o.seed = std::strtoull(take(), nullptr, 10);
        else if (a == "--greeting") {
            const std::string g = take();
            o.greeting = g == "other-version" ? RigEmulatorOptions::Greeting::otherVersion
                         : g == "not-a-rig"   ? RigEmulatorOptions::Greeting::notARig
                         : g == "silent"      ? RigEmulatorOptions::Greeting::silent
                                              : RigEmulatorOptions::Greeting::rig;
        } else {
            std::fprintf(stderr, "rig-emulator: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    RigEmulator rig(o);
    if (!rig.start()) {
        std::fprintf(stderr, "rig-emulator: no pseudo-terminal or no button pipe\n");
        return 1;
    }
    std::printf("pty %s\n", rig.portName().toLocal8Bit().constData());
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (std::strncmp(line, "loopback 1", 10) == 0)
            rig.setLoopback(true);
        else if (std::strncmp(line, "loopback 0", 10) == 0)
            rig.setLoopback(false);
        else if (std::strncmp(line, "pull", 4) == 0)
            rig.pull();
    }
    for (const RigEmulator::Press& p : rig.presses())
        std::printf("press %u %.0f %.0f %d %d\n", p.id, p.pressLatencyNs, p.releaseLatencyNs, p.early ? 1 : 0,
                    p.missed ? 1 : 0);
    return 0;
}
