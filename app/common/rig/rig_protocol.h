#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <variant>

// The padbench rig protocol, version 1 (docs/latency-rig-protocol.md): what the latency rig says,
// as typed messages, and what the host sends it. Pure text in, values out; nothing here knows a
// port or a clock.
namespace rig {

inline constexpr int protocolVersion = 1;
// Longest line either side sends, without its line end.
inline constexpr int maxLineLength = 63;
inline constexpr quint32 maxDelayUs = 10'000'000;
inline constexpr quint32 minHoldUs = 1000;
inline constexpr quint32 maxHoldUs = 10'000'000;

// "padbench-rig <protocol> <board> <firmware> …": the rig's greeting and its answer to "version".
// The protocol number is whatever the rig says, so that another version can be named.
struct Hello {
    quint32 protocol = 0;
    QString board;
    QString firmware;
    bool operator==(const Hello&) const = default;
};
// "pong <id> <t_rx>": the rig's time when the ping's first byte came in.
struct Pong {
    quint32 id = 0;
    quint32 t = 0;
    bool operator==(const Pong&) const = default;
};
// "sent <id> <t_tx>": when the line end of that ping's pong went to the rig's transmitter.
struct Sent {
    quint32 id = 0;
    quint32 t = 0;
    bool operator==(const Sent&) const = default;
};
// "down <id> <t>" / "up <id> <t>": the rig closed / opened the pad's contact for press `id`.
struct Down {
    quint32 id = 0;
    quint32 t = 0;
    bool operator==(const Down&) const = default;
};
struct Up {
    quint32 id = 0;
    quint32 t = 0;
    bool operator==(const Up&) const = default;
};
// "in <0|1> <t>": the rig's input contact opened / closed.
struct Input {
    bool closed = false;
    quint32 t = 0;
    bool operator==(const Input&) const = default;
};
// "idle": a stop left no press behind.
struct Idle {
    bool operator==(const Idle&) const = default;
};
// "error <code> <word>"
struct Error {
    QString code;
    QString word;
    bool operator==(const Error&) const = default;
};
// Anything else: a line of another device, or one garbled on the way.
struct Garbled {
    bool operator==(const Garbled&) const = default;
};

using Message = std::variant<Garbled, Hello, Pong, Sent, Down, Up, Input, Idle, Error>;

// One line the rig sent, without its line feed; a carriage return before it is allowed. The line
// must end in " *HH", the CRC-8 of what comes before it in two upper-case hex digits: a line with
// a garbled digit would otherwise read as another time. Only the exact grammar is taken: one
// space between fields, numbers of 1 to 10 digits below 2^32, printable ASCII, at most
// maxLineLength characters before the check. A greeting may carry more fields after its three.
[[nodiscard]] Message parseLine(QStringView line);

// CRC-8 (polynomial 0x07, initial 0: CRC-8/SMBUS) of the ASCII text.
[[nodiscard]] quint8 lineCheck(QStringView text);
// `text` with its check appended as the rig sends it: "pong 7 803469" → "pong 7 803469 *3D".
[[nodiscard]] QString withCheck(const QString& text);

// The host's commands, each with its line feed.
[[nodiscard]] QByteArray versionCommand();
[[nodiscard]] QByteArray pingCommand(quint32 id);
// Delay and hold as the rig takes them: the caller keeps them within maxDelayUs, minHoldUs..maxHoldUs.
[[nodiscard]] QByteArray pressCommand(quint32 id, quint32 delayUs, quint32 holdUs);
[[nodiscard]] QByteArray stopCommand();

// The greeting's first word.
inline constexpr QStringView helloWord = u"padbench-rig";

} // namespace rig
