// stickprobe: the console sampler that padbench starts for its report-rate and pace runs.
// Usage: stickprobe duration <count> [--pad <identity>]
//        stickprobe resolution <count> <axis> [--pad <identity>]
//        stickprobe sensor <count> [--pad <identity>]
//        stickprobe latency <count> [--pad <identity>]
#define SDL_MAIN_HANDLED
#include "command_line.h"
#include "duration_test.h"
#include "latency_test.h"
#include "output.h"
#include "parent_watch.h"
#include "process_priority.h"
#include "resolution_test.h"
#include "sensor_test.h"

#include <SDL.h>

int main(int argc, char** argv) {
    using namespace stickprobe;
    endWithParent();
    raiseProcessPriority();

    const CommandLine cl = parseCommandLine(argc, argv);
    if (!cl.valid) {
        diagnostic("fail|1", SDL_GetError());
        return 1;
    }

    writeLine("start|0");
    switch (cl.mode) {
    case Mode::Duration:
        writeLine("duration test");
        return RunDurationTest(cl.count, cl.pad);
    case Mode::Resolution:
        writeLine("resolution test");
        return RunResolutionTest(cl.count, cl.axis, cl.pad);
    case Mode::Sensor:
        writeLine("sensor test");
        return RunSensorTest(cl.count, cl.pad);
    case Mode::Latency:
        writeLine("latency test");
        return RunLatencyTest(cl.count, cl.pad);
    case Mode::Other:
        break;
    }
    writeLine(cl.modeWord);
    return 0;
}
