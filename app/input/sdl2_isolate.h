#pragma once

#include "message_channel.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The input worker: the only code in the app that calls SDL. It runs on a thread of its own from
// SDL_Init to SDL_Quit, opens every joystick, sends Gamepad snapshots on its outbound channel and
// drives the rumble motors from the triggers. A device that SDL maps as a game controller is read
// through that mapping, whatever the order of its axes. Its first message is the sending end of its
// command channel ("resume", "pause", "stop", a RumbleType, a RumbleTarget, a SensorTarget or a
// PumpInterval), whose messages take effect within one pass of the worker's loop. A pass drains
// SDL's events and then sleeps: 10 ms, or what the latest PumpInterval asked for.
//
// An object of this class is the UI thread's handle on the running worker.
class SDL2Isolate {
public:
    // Starts the worker thread with the sending end of the app's snapshot channel.
    [[nodiscard]] static std::unique_ptr<SDL2Isolate> spawn(ChannelSender outbound);

    // Asks the worker to end and returns at once. The worker ends at its next yield point or
    // within one pass of its loop (10 ms), whichever comes first, and then quits SDL.
    void terminate();

    // Waits for the worker's thread to end; false when the time ran out.
    bool waitForEnd(std::chrono::milliseconds timeout);

    // Terminates and waits a bounded time, so SDL's clean-up never runs while the process exits.
    // A worker that is stuck inside SDL beyond that is left behind rather than hanging the app.
    ~SDL2Isolate();

    SDL2Isolate(const SDL2Isolate&) = delete;
    SDL2Isolate& operator=(const SDL2Isolate&) = delete;

    struct Control {
        std::atomic<bool> terminate{false};
        std::atomic<bool> ended{false};
    };

    // The body of the worker thread.
    static void entryPoint(ChannelSender outbound, std::shared_ptr<Control> control);

private:
    SDL2Isolate() = default;
    std::shared_ptr<Control> control_ = std::make_shared<Control>();
    std::thread thread_;
};
