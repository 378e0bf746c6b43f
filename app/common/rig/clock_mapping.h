#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// The rig's clock mapped onto this computer's performance counter, from pings with four time
// stamps each (docs/latency.md):
//   T1  host ns, just before the ping was written to the port
//   T2  rig µs, when the ping's first byte came in
//   T3  rig µs, when the line end of the rig's answer went to its transmitter
//   T4  host ns, when that answer had arrived whole
// The rig's event T2 happened after T1, and T3 before T4: each ping pins the rig's clock, at the
// middle of T2 and T3, to a window of host time as wide as the round trip
// (T4 - T1) - (T3 - T2). The fit keeps the ping with the shortest round trip of each stretch of the
// run and fits offset and drift through them (the tighter a ping, the more it weighs).
//
// The bound at a moment of the rig's clock follows from every ping: the fitted line is off the
// truth by at most the distance from the line to the far edge of a ping's window, plus how far the
// fitted drift can be off (known from the first and last kept pings' windows) times the time to
// that ping; the nearest tight ping gives the least. With a ping every few tens of ms it is about
// half the shortest round trip near that moment, never less.
namespace rig {

struct PingStamps {
    qint64 hostSentNs = 0; // T1
    qint64 rigInUs = 0;    // T2, unwrapped (RigTimeUnwrapper)
    qint64 rigOutUs = 0;   // T3
    qint64 hostBackNs = 0; // T4
};

// (T4 - T1) - (T3 - T2), ns, taking the rig's µs at the host's rate.
[[nodiscard]] qint64 roundTripNs(const PingStamps& ping);

struct ClockMapping {
    bool valid = false;
    // host time - hostRefNs = offsetNs + (rig time - rigRefUs) * nsPerRigUs
    qint64 rigRefUs = 0;
    qint64 hostRefNs = 0;
    double offsetNs = 0.0;
    double nsPerRigUs = 1000.0;
    // The bound anywhere between the first ping and the last.
    double boundNs = 0.0;
    qint64 shortestRoundTripNs = 0;
    int pings = 0;   // offered
    int kept = 0;    // the fit's
    int refused = 0; // stamps that cannot be (an answer before its question, a negative round trip)

    // How long after the rig's moment `rigUs` the host's moment `hostNs` came, in ns.
    [[nodiscard]] double hostNsAfter(qint64 hostNs, qint64 rigUs) const {
        return double(hostNs - hostRefNs) - (offsetNs + double(rigUs - rigRefUs) * nsPerRigUs);
    }
    // The rig's clock rate against the host's, in parts per million (positive: the rig runs slow).
    [[nodiscard]] double driftPpm() const { return (nsPerRigUs / 1000.0 - 1.0) * 1e6; }
    // The bound of hostNsAfter() at the rig's moment `rigUs`, ns.
    [[nodiscard]] double boundNsAt(qint64 rigUs) const;

    // Each ping's limit: at rig µs `x` (since rigRefUs) the line is off by at most `ns`; away from
    // it the limit grows by slackNsPerUs a µs.
    struct Limit {
        double x;
        double ns;
    };
    std::vector<Limit> limits; // by x
    double slackNsPerUs = 0.0;
};

struct ClockFitOptions {
    // One ping kept per this much rig time.
    qint64 stretchUs = 1'000'000;
    // How far the rig's clock may be off when the pings do not show it (a single ping): a ceramic
    // resonator's 0.5 %, twice over.
    double unknownDriftPpm = 10000.0;
};

[[nodiscard]] ClockMapping fitClockMapping(std::span<const PingStamps> pings, const ClockFitOptions& options = {});

// The rig's 32-bit µs stamps on one line that does not wrap: each stamp is taken as the one nearest
// the stamp before it (the protocol keeps stamps that are compared within 2^31 µs of each other).
class RigTimeUnwrapper {
public:
    [[nodiscard]] qint64 unwrap(quint32 stamp) {
        if (!m_started) {
            m_started = true;
            m_last = stamp;
            return m_last;
        }
        m_last += qint32(stamp - quint32(m_last));
        return m_last;
    }
    void reset() { m_started = false; }

private:
    bool m_started = false;
    qint64 m_last = 0;
};

} // namespace rig
