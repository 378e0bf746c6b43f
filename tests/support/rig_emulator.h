#pragma once

// A latency rig in software, speaking the rig protocol (docs/latency-rig-protocol.md) on a
// pseudo-terminal in real time, for tests and benchmarks without a board. Its output is wired to a
// virtual pad's button through the shim's button pipe (PADSHIM_BUTTON_FIFO) with a delay of known
// distribution, or back to its own input for a self-test. The line between host and rig can be
// slow, jittery, lossy or garbled; the pad can miss presses, fire early, or never answer; the rig
// can be of another protocol version, no rig at all, or pulled out mid-run.
//
// The pad is modelled as a real one works: it takes `padProcessUs` to see the contact close, then
// sends the change with its next report (every `padPeriodUs`, on a grid of its own), which reaches
// the computer `padTransportUs` later. With the defaults that is 3 ms + uniform(0, 1 ms) + 0.2 ms.

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct RigEmulatorOptions {
    // The rig's clock: it counts µs from clockStartUs, `driftPpm` slower than the host's counter,
    // wrapping at 2^32 (the default start wraps it a minute and a bit into the run).
    double driftPpm = 40.0;
    std::uint32_t clockStartUs = 4'294'900'000u;

    // The line, each way: every chunk waits lineDelayUs + uniform(0, lineJitterUs).
    int lineDelayUs = 30;
    int lineJitterUs = 0;
    // Per byte from rig to host: dropped, or one bit flipped.
    double dropByte = 0.0;
    double garbleByte = 0.0;

    // The pad: its button pipe (empty: none), which pad and button the rig is wired to.
    QString padFifo;
    int pad = 0;
    int button = 0;
    int padProcessUs = 3000;
    int padPeriodUs = 1000;
    int padTransportUs = 200;
    bool padSilent = false; // the pad never answers
    int missEvery = 0;      // every n-th press the pad sees nothing (0: never)
    int earlyEvery = 0;     // every n-th press the pad's button goes down 5 ms before the rig presses

    // Self-test: the output wired back to the input through an optocoupler.
    bool loopback = false;
    int loopOnUs = 6;
    int loopOffUs = 25;

    enum class Greeting { rig, otherVersion, notARig, silent };
    Greeting greeting = Greeting::rig;
    // Once this many presses were released and reported, the rig is pulled out: its end of the line
    // closes (-1: never).
    int pullAfterPresses = -1;

    std::uint64_t seed = 1;
};

class RigEmulator {
public:
    explicit RigEmulator(RigEmulatorOptions options);
    ~RigEmulator();
    RigEmulator(const RigEmulator&) = delete;
    RigEmulator& operator=(const RigEmulator&) = delete;

    // Makes the pseudo-terminal and starts serving it; false when there is none.
    bool start();
    // The terminal the host opens.
    [[nodiscard]] QString portName() const { return m_portName; }

    // What the rig did and the pad got, press by press.
    struct Press {
        std::uint32_t id = 0;
        std::int64_t downNs = 0;    // the rig closed the contact (host counter)
        std::int64_t upNs = 0;      // and opened it
        double pressLatencyNs = -1; // injected: the pad's press reached the host this long after
        double releaseLatencyNs = -1;
        bool early = false;
        bool missed = false;
    };
    [[nodiscard]] QList<Press> presses() const;
    // Pings answered so far.
    [[nodiscard]] int pings() const { return m_pings; }

    // The rig pulled out now.
    void pull();
    // Rewired: output back to input (self-test), or to the pad's button.
    void setLoopback(bool on) { m_loopback = on; }

private:
    void run();

    RigEmulatorOptions m_options;
    int m_master = -1;
    int m_slave = -1;
    int m_fifo = -1;
    QString m_portName;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pull{false};
    std::atomic<bool> m_loopback{false};
    std::atomic<int> m_pings{0};
    mutable std::mutex m_mutex;
    QList<Press> m_presses;
};
