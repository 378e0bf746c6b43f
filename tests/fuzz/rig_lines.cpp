// Fuzz target: whatever a serial port might deliver where a rig is expected (a rig, garbled bytes,
// half lines, another device), cut into reads at arbitrary places, goes through the line splitter
// and the rig protocol's parser, and the stamps it yields through the clock mapping.
//
// Input: byte 0 seeds where the reads cut, byte 1 seeds the host's times of the pings, the rest is
// what the port delivers. Besides crashes and undefined behaviour, a finding is any of:
//   - the parser reads another message from the same line twice, or a message that, written back
//     in the protocol's form, reads as another one;
//   - the splitter hands over other lines for another cut of the same bytes;
//   - the clock mapping of the stamps yields a figure that is not finite, a negative bound, or a
//     bound below half the shortest round trip.
#include "fuzz_support.h"

#include "common/process/line_splitter.h"
#include "common/rig/clock_mapping.h"
#include "common/rig/rig_protocol.h"

#include <QByteArrayView>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

QStringList split(QByteArrayView bytes, std::uint32_t seed) {
    LineSplitter splitter;
    QStringList lines;
    const auto sink = [&lines](const QString& line) { lines << line; };
    std::uint32_t state = seed * 2654435761u + 1;
    for (qsizetype from = 0; from < bytes.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const qsizetype length = std::min<qsizetype>(bytes.size() - from, qsizetype(state % 48) + 1);
        splitter.feed(bytes.sliced(from, length), sink);
        from += length;
    }
    splitter.finish(sink);
    return lines;
}

// The message written back as the rig would send it; empty for those that do not round-trip.
QString written(const rig::Message& m) {
    if (const auto* p = std::get_if<rig::Pong>(&m))
        return QStringLiteral("pong %1 %2").arg(p->id).arg(p->t);
    if (const auto* s = std::get_if<rig::Sent>(&m))
        return QStringLiteral("sent %1 %2").arg(s->id).arg(s->t);
    if (const auto* d = std::get_if<rig::Down>(&m))
        return QStringLiteral("down %1 %2").arg(d->id).arg(d->t);
    if (const auto* u = std::get_if<rig::Up>(&m))
        return QStringLiteral("up %1 %2").arg(u->id).arg(u->t);
    if (const auto* i = std::get_if<rig::Input>(&m))
        return QStringLiteral("in %1 %2").arg(i->closed ? 1 : 0).arg(i->t);
    if (std::holds_alternative<rig::Idle>(m))
        return QStringLiteral("idle");
    if (const auto* e = std::get_if<rig::Error>(&m))
        return QStringLiteral("error %1 %2").arg(e->code, e->word);
    if (const auto* h = std::get_if<rig::Hello>(&m))
        return QStringLiteral("padbench-rig %1 %2 %3").arg(h->protocol).arg(h->board, h->firmware);
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QStringList lines = split(bytes, data[0]);
    FUZZ_CHECK(split(bytes, data[0] ^ 0x5a) == lines);

    // Pings as the run makes them: each pong and its sent line, the host's times made up.
    rig::RigTimeUnwrapper unwrap;
    std::map<quint32, rig::PingStamps> open;
    std::vector<rig::PingStamps> pings;
    qint64 host = 1'000'000'000 + qint64(data[1]) * 977;
    for (const QString& line : lines) {
        const rig::Message m = rig::parseLine(line);
        FUZZ_CHECK(rig::parseLine(line) == m);
        const QString back = written(m);
        if (!back.isEmpty())
            FUZZ_CHECK(rig::parseLine(rig::withCheck(back)) == m);
        host += 50'000 + qint64(line.size()) * 1000;
        if (const auto* p = std::get_if<rig::Pong>(&m)) {
            rig::PingStamps s;
            s.hostSentNs = host - 400'000;
            s.rigInUs = unwrap.unwrap(p->t);
            s.hostBackNs = host;
            open[p->id] = s;
        } else if (const auto* s = std::get_if<rig::Sent>(&m)) {
            if (auto it = open.find(s->id); it != open.end()) {
                it->second.rigOutUs = unwrap.unwrap(s->t);
                pings.push_back(it->second);
                open.erase(it);
            }
        }
    }
    const rig::ClockMapping mapping = rig::fitClockMapping(pings);
    if (mapping.valid) {
        FUZZ_CHECK(std::isfinite(mapping.offsetNs) && std::isfinite(mapping.nsPerRigUs));
        FUZZ_CHECK(std::isfinite(mapping.boundNs) && mapping.boundNs >= double(mapping.shortestRoundTripNs) / 2.0);
        for (const rig::PingStamps& p : pings) {
            const double bound = mapping.boundNsAt(p.rigInUs);
            FUZZ_CHECK(!std::isnan(bound) && bound >= 0.0);
        }
    }
    FUZZ_CHECK(mapping.kept <= mapping.pings && mapping.refused <= mapping.pings);
    return 0;
}
