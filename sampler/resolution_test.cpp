/*
 * Prints a line for each paced movement of one stick axis. RunFrame opens the pads and delivers
 * the movements, PacingFilter decides which of them get a line, and SpeedEstimate supplies the
 * speed. The run ends once the requested number of lines is written.
 */
#include "resolution_test.h"

#include "line_format.h"
#include "pacing_filter.h"
#include "run_frame.h"
#include "speed_estimate.h"

namespace stickprobe {

namespace {

class ResolutionRun {
public:
    ResolutionRun(int32_t count, int32_t axis, uint64_t firstTick) : count_(count), axis_(axis), speed_(firstTick) {}

    [[nodiscard]] bool selects(int axis) const { return axis == axis_; }

    // Called for the measured pad's movements of the chosen axis only.
    bool handle(const SDL_ControllerAxisEvent& event) {
        // Asked before the count is looked at, because the filter has to see every selected event
        // to keep its previous timestamp current.
        const bool paced = pacing_.pass(event.timestamp);

        // Positions as they stand when the event is processed, not as the event carried them.
        int16_t positions[4] = {0, 0, 0, 0};
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.which)) {
            // SDL's axes 0 to 3 are left x, left y, right x and right y, the order of the line's
            // fields. Without a controller the zeros stay.
            for (int a = 0; a < 4; ++a)
                positions[a] = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
        }

        // Fed by movements that get no line as well.
        speed_.update(event.value, [] { return SDL_GetTicks64(); });

        if (paced && written_ < count_) {
            char line[kLineBufferSize];
            const auto n = formatResolutionLine(line, sizeof line, written_, positions, speed_.speed());
            writeRaw(line, n);
            ++written_;
        }
        return written_ == count_;
    }

private:
    const int32_t count_;
    const int32_t axis_;
    SpeedEstimate speed_;
    PacingFilter pacing_;
    int32_t written_ = 0;
};

} // namespace

int RunResolutionTest(int32_t count, int32_t axis, const char* pad) {
    RunFrame frame;
    if (!frame.start())
        return 1;
    if (const int code = frame.openGameControllers(pad); code != 0)
        return code;
    ResolutionRun run(count, axis, SDL_GetTicks64());
    return frame.eventLoop(run);
}

} // namespace stickprobe
