#include "rig_protocol.h"

#include <QList>

#include <optional>

namespace rig {

namespace {

// A number as the protocol writes it: 1 to 10 decimal digits, below 2^32.
std::optional<quint32> number(QStringView field) {
    if (field.isEmpty() || field.size() > 10)
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + quint64(c.unicode() - u'0');
    }
    if (value > 0xffffffffULL)
        return std::nullopt;
    return quint32(value);
}

bool printable(QStringView line) {
    for (QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// "<word> <id> <t>" as the message type T.
template <typename T> Message idAndTime(const QList<QStringView>& f) {
    if (f.size() != 3)
        return Garbled{};
    const auto id = number(f[1]);
    const auto t = number(f[2]);
    if (!id || !t)
        return Garbled{};
    return T{*id, *t};
}

} // namespace

quint8 lineCheck(QStringView text) {
    quint8 crc = 0;
    for (QChar c : text) {
        crc ^= quint8(c.unicode());
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

QString withCheck(const QString& text) {
    return text + QStringLiteral(" *") + QStringLiteral("%1").arg(lineCheck(text), 2, 16, QLatin1Char('0')).toUpper();
}

Message parseLine(QStringView line) {
    if (line.endsWith(u'\r'))
        line.chop(1);
    // " *HH" at the end, and HH the check of the rest.
    if (line.size() < 5 || line[line.size() - 4] != u' ' || line[line.size() - 3] != u'*')
        return Garbled{};
    uint check = 0;
    for (QChar c : line.right(2)) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            check = check * 16 + (u - '0');
        else if (u >= 'A' && u <= 'F')
            check = check * 16 + (u - 'A' + 10);
        else
            return Garbled{};
    }
    line.chop(4);
    if (line.isEmpty() || line.size() > maxLineLength || !printable(line) || check != lineCheck(line))
        return Garbled{};
    // Split at single spaces; an empty field (two spaces, or one at either end) is no grammar.
    const QList<QStringView> f = line.split(u' ');
    for (QStringView field : f) {
        if (field.isEmpty())
            return Garbled{};
    }
    const QStringView word = f[0];
    if (word == helloWord) {
        if (f.size() < 4)
            return Garbled{};
        const auto protocol = number(f[1]);
        if (!protocol)
            return Garbled{};
        return Hello{*protocol, f[2].toString(), f[3].toString()};
    }
    if (word == u"pong")
        return idAndTime<Pong>(f);
    if (word == u"sent")
        return idAndTime<Sent>(f);
    if (word == u"down")
        return idAndTime<Down>(f);
    if (word == u"up")
        return idAndTime<Up>(f);
    if (word == u"in") {
        if (f.size() != 3 || (f[1] != u"0" && f[1] != u"1"))
            return Garbled{};
        const auto t = number(f[2]);
        if (!t)
            return Garbled{};
        return Input{f[1] == u"1", *t};
    }
    if (word == u"idle")
        return f.size() == 1 ? Message{Idle{}} : Message{Garbled{}};
    if (word == u"error") {
        if (f.size() != 3)
            return Garbled{};
        return Error{f[1].toString(), f[2].toString()};
    }
    return Garbled{};
}

QByteArray versionCommand() {
    return QByteArrayLiteral("version\n");
}

QByteArray pingCommand(quint32 id) {
    return "ping " + QByteArray::number(id) + '\n';
}

QByteArray pressCommand(quint32 id, quint32 delayUs, quint32 holdUs) {
    return "press " + QByteArray::number(id) + ' ' + QByteArray::number(delayUs) + ' ' + QByteArray::number(holdUs) +
           '\n';
}

QByteArray stopCommand() {
    return QByteArrayLiteral("stop\n");
}

} // namespace rig
