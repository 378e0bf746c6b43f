#include "latency_test.h"

#include "run_frame.h"

#include <cstdio>

namespace stickprobe {

namespace {

class LatencyRun {
public:
    LatencyRun(int32_t count, uint64_t frequency) : count_(count), frequency_(frequency) {}

    [[nodiscard]] static bool selects(int) { return false; } // stick movement plays no part
    void take(const SDL_ControllerAxisEvent&, Sint16, const Sint16*) {}

    // The measured pad's button changes, stamped with the counter read right after the pump that
    // brought them: when the sampler had them from SDL.
    void takeButton(const SDL_ControllerButtonEvent& event, uint64_t pumped) {
        if (written_ >= count_)
            return;
        char line[96];
        const int n =
            std::snprintf(line, sizeof line, "|%d|%d|%d|%lld\n", written_, int(event.button),
                          event.state == SDL_PRESSED ? 1 : 0, static_cast<long long>(ticksToNs(pumped, frequency_)));
        if (n > 0)
            writeRaw(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
        ++written_;
    }

    bool endPump(uint64_t) { return written_ >= count_; }

private:
    const int32_t count_;
    const uint64_t frequency_;
    int32_t written_ = 0;
};

} // namespace

int RunLatencyTest(int32_t count, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    char line[96];
    std::snprintf(line, sizeof line, "clock|%llu|%lld", static_cast<unsigned long long>(frequency),
                  static_cast<long long>(ticksToNs(SDL_GetPerformanceCounter(), frequency)));
    writeLine(line);
    LatencyRun run(count, frequency);
    return frame.eventLoop(run);
}

} // namespace stickprobe
