#include "rig_emulator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// The performance counter, as the app and the sampler read it on Linux.
std::int64_t counterNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL) {}
    double uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t m_state;
};

// A decimal below 2^32 followed by a space or the end, as the firmware reads it.
bool number(const char*& p, std::uint32_t& value) {
    std::uint64_t v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + std::uint64_t(*p - '0');
        if (v > 0xffffffffULL)
            return false;
        ++p;
        ++digits;
    }
    if (digits == 0 || (*p != ' ' && *p != 0))
        return false;
    if (*p == ' ')
        ++p;
    value = std::uint32_t(v);
    return true;
}

// The line's check, as the firmware appends it: CRC-8 (polynomial 0x07), " *HH".
std::string withCheck(const std::string& text) {
    std::uint8_t crc = 0;
    for (char c : text) {
        crc ^= std::uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? std::uint8_t((crc << 1) ^ 0x07) : std::uint8_t(crc << 1);
    }
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, " *%02X", crc);
    return text + suffix;
}

struct Chunk {
    std::int64_t dueNs;
    std::string bytes;
};

struct InputEdge {
    std::int64_t dueNs;
    bool closed;
    std::int64_t rigUs; // its stamp: the input's capture unit takes it exactly
};

} // namespace

RigEmulator::RigEmulator(RigEmulatorOptions options) : m_options(std::move(options)), m_loopback(m_options.loopback) {}

RigEmulator::~RigEmulator() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_fifo >= 0)
        ::close(m_fifo);
}

bool RigEmulator::start() {
    char name[128] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return false;
    termios tio{};
    tcgetattr(m_master, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_master, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_portName = QString::fromLocal8Bit(name);
    if (!m_options.padFifo.isEmpty()) {
        // Read and write: the write never blocks for want of a reader, and what is written while
        // no sampler runs waits in the pipe (the shim drops what is overdue).
        m_fifo = ::open(m_options.padFifo.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fifo < 0)
            return false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

QList<RigEmulator::Press> RigEmulator::presses() const {
    std::lock_guard lock(m_mutex);
    return m_presses;
}

void RigEmulator::pull() {
    m_pull = true;
}

void RigEmulator::run() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const RigEmulatorOptions& o = m_options;
    Random random(o.seed);
    const std::int64_t zeroNs = counterNs();
    const double rate = 1.0 + o.driftPpm * 1e-6;
    // The rig's own time, unwrapped; what it says is the low 32 bits.
    const auto rigUs = [&](std::int64_t hostNs) {
        return std::int64_t(o.clockStartUs) + std::int64_t(std::floor(double(hostNs - zeroNs) / 1000.0 / rate));
    };
    const auto hostNsOf = [&](std::int64_t rig) {
        return zeroNs + std::int64_t(std::ceil(double(rig - std::int64_t(o.clockStartUs)) * 1000.0 * rate));
    };
    const auto lineDelayNs = [&] { return std::int64_t((o.lineDelayUs + o.lineJitterUs * random.uniform()) * 1000.0); };
    const double padPhaseNs = random.uniform() * o.padPeriodUs * 1000.0;
    // The first report of the pad at or after `ns`, and when it reaches the host.
    const auto padArrival = [&](std::int64_t ns) {
        const double period = o.padPeriodUs * 1000.0;
        const double seen = double(ns - zeroNs) + o.padProcessUs * 1000.0;
        const double report = padPhaseNs + std::ceil((seen - padPhaseNs) / period) * period;
        return zeroNs + std::int64_t(report) + std::int64_t(o.padTransportUs) * 1000;
    };

    std::deque<Chunk> inbound, outbound;
    std::int64_t lastIn = 0, lastOut = 0;
    std::string line;
    std::int64_t lineStartRig = 0;
    bool atLineStart = true;
    std::deque<InputEdge> inputEdges;
    int pressesDone = 0;
    int releasesDone = 0;
    std::int64_t pullAt = 0;
    bool pulled = false;

    struct Active {
        std::uint32_t id;
        std::uint32_t holdUs;
        std::int64_t downAtNs; // host time the output closes
        std::int64_t upAtNs = 0;
        std::int64_t downRig = 0;
        bool down = false;
        bool early = false;
        bool missed = false;
        std::size_t record = 0;
    };
    std::optional<Active> active;

    const auto send = [&](const std::string& text, std::int64_t now) {
        // One chunk a line; a later line never overtakes an earlier one.
        lastOut = std::max(now + lineDelayNs(), lastOut);
        outbound.push_back({lastOut, withCheck(text) + "\r\n"});
    };
    const auto stamp = [](std::int64_t rig) { return std::to_string(std::uint32_t(rig)); };
    const auto toPad = [&](int value, std::int64_t dueNs) {
        if (m_fifo < 0 || o.padSilent)
            return;
        char text[96];
        const int n =
            std::snprintf(text, sizeof text, "%d %d %d %lld\n", o.pad, o.button, value, static_cast<long long>(dueNs));
        if (n > 0 && ::write(m_fifo, text, std::size_t(n)) != n)
            std::fprintf(stderr, "rig emulator: button pipe full\n");
    };
    const auto hello = [&](std::int64_t now) {
        switch (o.greeting) {
        case RigEmulatorOptions::Greeting::rig:
            send("padbench-rig 1 emulator 1.0", now);
            break;
        case RigEmulatorOptions::Greeting::otherVersion:
            send("padbench-rig 2 emulator 9.9", now);
            break;
        case RigEmulatorOptions::Greeting::notARig:
            send("Grbl 1.1h ['$' for help]", now);
            break;
        case RigEmulatorOptions::Greeting::silent:
            break;
        }
    };

    const auto command = [&](const std::string& text, std::int64_t firstByteRig, std::int64_t now) {
        if (o.greeting == RigEmulatorOptions::Greeting::silent)
            return;
        if (o.greeting == RigEmulatorOptions::Greeting::notARig) {
            send("error:1", now);
            return;
        }
        if (text.empty())
            return;
        if (text.size() > 63) {
            send("error long -", now);
            return;
        }
        if (text == "version") {
            hello(now);
            return;
        }
        if (text == "stop") {
            // What was set up for the press and is not due yet never comes.
            inputEdges.clear();
            if (m_fifo >= 0) {
                const std::string clear = std::to_string(o.pad) + " clear\n";
                if (::write(m_fifo, clear.data(), clear.size()) != ssize_t(clear.size()))
                    std::fprintf(stderr, "rig emulator: button pipe full\n");
            }
            if (active && active->down) {
                const std::int64_t rig = rigUs(now);
                send("up " + std::to_string(active->id) + " " + stamp(rig), now);
                if (m_loopback)
                    inputEdges.push_back({now + o.loopOffUs * 1000, false, rigUs(now) + o.loopOffUs});
                else if (!active->missed)
                    toPad(0, padArrival(now));
            }
            active.reset();
            send("idle", now);
            return;
        }
        const char* p = text.c_str();
        if (text.rfind("ping", 0) == 0 && (text.size() == 4 || text[4] == ' ')) {
            p += 5;
            std::uint32_t id = 0;
            if (text.size() <= 5 || !number(p, id) || *p) {
                send("error syntax ping", now);
                return;
            }
            send("pong " + std::to_string(id) + " " + stamp(firstByteRig), now);
            // The pong's line end goes to the "transmitter" now; it leaves no earlier.
            send("sent " + std::to_string(id) + " " + stamp(rigUs(counterNs())), now);
            ++m_pings;
            return;
        }
        if (text.rfind("press", 0) == 0 && (text.size() == 5 || text[5] == ' ')) {
            p += 6;
            std::uint32_t id = 0, delay = 0, hold = 0;
            if (text.size() <= 6 || !number(p, id) || !number(p, delay) || !number(p, hold) || *p) {
                send("error syntax press", now);
                return;
            }
            if (delay > 10'000'000 || hold < 1000 || hold > 10'000'000) {
                send("error range press", now);
                return;
            }
            if (active) {
                send("error busy press", now);
                return;
            }
            // The edges come exactly at their moments, as the firmware's compare unit makes them;
            // only the lines that tell them go out when this thread gets to them. Everything they
            // cause is set up now, well ahead (the shim applies each change when it is due), so that
            // no stall of this thread or of the shim's reader moves what the pad does.
            Active a{id, hold, std::max(hostNsOf(firstByteRig + delay), now)};
            a.downRig = rigUs(a.downAtNs);
            a.upAtNs = hostNsOf(a.downRig + hold);
            ++pressesDone;
            a.missed = o.missEvery > 0 && pressesDone % o.missEvery == 0;
            a.early = !a.missed && o.earlyEvery > 0 && pressesDone % o.earlyEvery == 0;
            Press record;
            record.id = id;
            record.early = a.early;
            record.missed = a.missed;
            record.downNs = a.downAtNs;
            record.upNs = a.upAtNs;
            if (m_loopback) {
                inputEdges.push_back({hostNsOf(a.downRig + o.loopOnUs), true, a.downRig + o.loopOnUs});
                inputEdges.push_back({hostNsOf(a.downRig + hold + o.loopOffUs), false, a.downRig + hold + o.loopOffUs});
            } else if (!a.missed && !o.padSilent && m_fifo >= 0) {
                // A false trigger: the pad reports a press before the rig made one.
                const std::int64_t pressDue = a.early ? a.downAtNs - 5'000'000 : padArrival(a.downAtNs);
                const std::int64_t releaseDue = padArrival(a.upAtNs);
                toPad(1, pressDue);
                toPad(0, releaseDue);
                if (!a.early)
                    record.pressLatencyNs = double(pressDue - a.downAtNs);
                record.releaseLatencyNs = double(releaseDue - a.upAtNs);
            }
            {
                std::lock_guard lock(m_mutex);
                a.record = std::size_t(m_presses.size());
                m_presses.append(record);
            }
            active = a;
            return;
        }
        send("error unknown -", now);
    };

    hello(zeroNs);
    while (!m_stop) {
        std::int64_t now = counterNs();
        // Pulled 100 ms after the presses asked for were released: their lines have gone out and been
        // read by then (a terminal's unread bytes go with its master).
        if (o.pullAfterPresses >= 0 && releasesDone >= o.pullAfterPresses && pullAt == 0)
            pullAt = now + 100'000'000;
        const bool due = pullAt != 0 && now >= pullAt;
        if ((m_pull || due) && !pulled) {
            // Both ends of the terminal close: the host's reads fail as a pulled USB device's do.
            pulled = true;
            ::close(m_master);
            m_master = -1;
            ::close(m_slave);
            m_slave = -1;
        }
        if (pulled) {
            timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
            continue;
        }

        std::int64_t next = now + 20'000'000;
        if (!inbound.empty())
            next = std::min(next, inbound.front().dueNs);
        if (!outbound.empty())
            next = std::min(next, outbound.front().dueNs);
        if (!inputEdges.empty())
            next = std::min(next, inputEdges.front().dueNs);
        if (active)
            next = std::min(next, active->down ? active->upAtNs : active->downAtNs);
        const std::int64_t wait = std::max<std::int64_t>(0, next - now);
        pollfd p{m_master, POLLIN, 0};
        const timespec timeout{time_t(wait / 1'000'000'000), long(wait % 1'000'000'000)};
        if (::ppoll(&p, 1, &timeout, nullptr) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                lastIn = std::max(counterNs() + lineDelayNs(), lastIn);
                inbound.push_back({lastIn, std::string(buffer, std::size_t(n))});
            }
        }
        now = counterNs();

        while (!inbound.empty() && inbound.front().dueNs <= now) {
            const Chunk chunk = inbound.front();
            inbound.pop_front();
            for (char c : chunk.bytes) {
                if (atLineStart) {
                    lineStartRig = rigUs(chunk.dueNs);
                    atLineStart = false;
                }
                if (c == '\n') {
                    if (!line.empty() && line.back() == '\r')
                        line.pop_back();
                    command(line, lineStartRig, now);
                    line.clear();
                    atLineStart = true;
                } else if (line.size() < 200) {
                    line += c;
                }
            }
        }

        if (active && !active->down && active->downAtNs <= now) {
            active->down = true;
            send("down " + std::to_string(active->id) + " " + stamp(active->downRig), now);
        }
        if (active && active->down && active->upAtNs <= now) {
            send("up " + std::to_string(active->id) + " " + stamp(active->downRig + active->holdUs), now);
            ++releasesDone;
            active.reset();
        }
        while (!inputEdges.empty() && inputEdges.front().dueNs <= now) {
            // The input's capture unit stamps the edge itself, exactly.
            const InputEdge e = inputEdges.front();
            inputEdges.pop_front();
            send(std::string(e.closed ? "in 1 " : "in 0 ") + stamp(e.rigUs), now);
        }

        while (!outbound.empty() && outbound.front().dueNs <= now) {
            std::string bytes = outbound.front().bytes;
            outbound.pop_front();
            if (o.dropByte > 0 || o.garbleByte > 0) {
                std::string kept;
                for (char c : bytes) {
                    if (random.uniform() < o.dropByte)
                        continue;
                    if (random.uniform() < o.garbleByte)
                        c = char(c ^ (1 << int(random.uniform() * 8)));
                    kept += c;
                }
                bytes = kept;
            }
            // The host reads as it pleases; a full terminal only delays the rest.
            std::size_t at = 0;
            while (at < bytes.size() && !m_stop) {
                const ssize_t n = ::write(m_master, bytes.data() + at, bytes.size() - at);
                if (n > 0)
                    at += std::size_t(n);
                else if (errno == EAGAIN)
                    ::usleep(200);
                else
                    break;
            }
        }
    }
}
