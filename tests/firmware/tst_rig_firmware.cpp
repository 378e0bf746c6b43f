// The rig firmware in simavr, spoken to over its pseudo-terminal as padbench speaks to a real rig:
// the protocol's grammar and answers, and the timer arithmetic against the simulator's own cycle
// count (16 cycles a µs), which rig-sim reports for every pin edge and every byte it passes.
#include <QProcess>
#include <QTest>

#include <cstdint>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// CRC-8/SMBUS, polynomial 0x07, as the protocol document gives it.
quint8 crc8(const QByteArray& text) {
    quint8 crc = 0;
    for (char c : text) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

struct SimEvent {
    QString kind; // "rx", "tx-lf", "out", "in"
    int level = -1;
    quint64 cycle = 0;
};

// One rig-sim with the firmware, from start to end of a test function.
class SimulatedRig {
public:
    explicit SimulatedRig(const char* firmware) {
        m_sim.setProgram(QStringLiteral(RIG_SIM));
        m_sim.setArguments({QString::fromUtf8(firmware)});
        m_sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sim.start();
    }
    ~SimulatedRig() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_sim.closeWriteChannel();
        if (!m_sim.waitForFinished(3000))
            m_sim.kill();
        m_sim.waitForFinished(1000);
    }

    // Waits for the terminal's name and opens it raw.
    bool open() {
        if (!m_sim.waitForStarted(5000))
            return false;
        for (int i = 0; i < 500 && m_path.isEmpty(); ++i)
            pump(10);
        if (m_path.isEmpty())
            return false;
        m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        termios tio{};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_fd, TCSANOW, &tio);
        return true;
    }

    void send(const QByteArray& bytes) {
        QByteArray rest = bytes;
        while (!rest.isEmpty()) {
            const ssize_t n = ::write(m_fd, rest.constData(), size_t(rest.size()));
            if (n > 0)
                rest.remove(0, n);
            else
                pump(1);
        }
    }
    void sendLine(const QByteArray& line) { send(line + '\n'); }

    // The next rig line (in order) that `accept` takes, waiting up to `ms`; lines before it are
    // passed over and kept in lines().
    std::optional<QString> next(const std::function<bool(const QString&)>& accept, int ms = 3000) {
        for (int waited = 0;; waited += 5) {
            while (m_read < m_lines.size()) {
                const QString line = m_lines.at(m_read++);
                if (accept(line))
                    return line;
            }
            if (waited >= ms)
                return std::nullopt;
            pump(5);
        }
    }
    std::optional<QString> next(const QString& prefix, int ms = 3000) {
        return next([prefix](const QString& l) { return l.startsWith(prefix); }, ms);
    }
    // Every line so far from the current read position on, after waiting `ms` for more.
    QStringList rest(int ms) {
        for (int waited = 0; waited < ms; waited += 5)
            pump(5);
        QStringList out = m_lines.mid(m_read);
        m_read = m_lines.size();
        return out;
    }

    // The first simulator event of `kind` (and `level`, unless -1) at or after `from` cycles.
    std::optional<SimEvent> event(const QString& kind, int level, quint64 from, int ms = 3000) {
        for (int waited = 0;; waited += 5) {
            for (const SimEvent& e : m_events) {
                if (e.kind == kind && (level < 0 || e.level == level) && e.cycle >= from)
                    return e;
            }
            if (waited >= ms)
                return std::nullopt;
            pump(5);
        }
    }
    // The last event of `kind` before `before` cycles.
    std::optional<SimEvent> eventBefore(const QString& kind, quint64 before) {
        std::optional<SimEvent> found;
        for (const SimEvent& e : m_events) {
            if (e.kind == kind && e.cycle < before)
                found = e;
        }
        return found;
    }
    // The cycle of the latest event reported so far: whatever is sent now comes later.
    [[nodiscard]] quint64 lastCycle() const { return m_events.isEmpty() ? 0 : m_events.last().cycle; }

private:
    void pump(int ms) {
        if (m_fd >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, ms) > 0) {
                char buffer[512];
                const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
                if (n > 0)
                    takeRig(QByteArray(buffer, int(n)));
            }
        }
        m_sim.waitForReadyRead(m_fd >= 0 ? 0 : ms);
        m_simOut += m_sim.readAllStandardOutput();
        for (qsizetype end = m_simOut.indexOf('\n'); end >= 0; end = m_simOut.indexOf('\n')) {
            const QList<QByteArray> f = m_simOut.left(end).split(' ');
            m_simOut.remove(0, end + 1);
            if (f.size() == 2 && f[0] == "pty")
                m_path = QString::fromLocal8Bit(f[1]);
            else if (f.size() == 2)
                m_events.append({QString::fromLatin1(f[0]), -1, f[1].toULongLong()});
            else if (f.size() == 4 && f[0] == "pin")
                m_events.append({QString::fromLatin1(f[1]), f[2].toInt(), f[3].toULongLong()});
        }
    }
    void takeRig(const QByteArray& bytes) {
        m_rigOut += bytes;
        for (qsizetype end = m_rigOut.indexOf('\n'); end >= 0; end = m_rigOut.indexOf('\n')) {
            QByteArray line = m_rigOut.left(end);
            m_rigOut.remove(0, end + 1);
            QVERIFY2(line.endsWith('\r'), "the rig ends its lines with CR LF");
            line.chop(1);
            // Every line carries its check, which the app's parser verifies the same way.
            QVERIFY2(line.size() > 4 && line.at(line.size() - 4) == ' ' && line.at(line.size() - 3) == '*',
                     line.constData());
            const QByteArray text = line.left(line.size() - 4);
            QCOMPARE(line.right(2), QByteArray::number(crc8(text), 16).rightJustified(2, '0').toUpper());
            m_lines << QString::fromLatin1(text);
        }
    }

    QProcess m_sim;
    QString m_path;
    int m_fd = -1;
    QByteArray m_rigOut;
    QByteArray m_simOut;
    QStringList m_lines;
    qsizetype m_read = 0;
    QList<SimEvent> m_events;
};

// The numbers of a rig line after its command word.
QList<quint32> fields(const QString& line) {
    QList<quint32> numbers;
    const QStringList words = line.split(u' ');
    for (qsizetype i = 1; i < words.size(); ++i)
        numbers << words[i].toUInt();
    return numbers;
}

// rig time - the simulator's time in µs plus `offset`, modulo 2^32, as a signed difference.
qint64 off(quint32 rigUs, quint64 cycle, quint32 offset) {
    return qint32(rigUs - (quint32(cycle / 16) + offset));
}

// An output edge's stamp against the pin change, in µs: at or after it, by the few instructions
// between the pin write and the timer read.
bool isStampAfterPin(qint64 stampMinusPin) {
    return stampMinusPin >= 0 && stampMinusPin <= 2;
}

// One press, answered: its two edges on the rig's clock and the cycles of the pin changes and the
// first byte of the command.
struct Press {
    quint32 down = 0, up = 0, inClosed = 0, inOpen = 0;
    SimEvent rx, out1, out0, in0, in1;
};

std::optional<Press> press(SimulatedRig& rig, quint32 id, quint32 delay, quint32 hold) {
    Press p;
    const quint64 from = rig.lastCycle();
    rig.sendLine(QStringLiteral("press %1 %2 %3").arg(id).arg(delay).arg(hold).toLatin1());
    const auto down = rig.next(QStringLiteral("down %1 ").arg(id), int(delay / 1000) + 3000);
    const auto closed = rig.next(QStringLiteral("in 1 "));
    const auto up = rig.next(QStringLiteral("up %1 ").arg(id), int(hold / 1000) + 3000);
    const auto open = rig.next(QStringLiteral("in 0 "));
    if (!down || !closed || !up || !open)
        return std::nullopt;
    p.down = fields(*down).at(1);
    p.inClosed = fields(*closed).at(1);
    p.up = fields(*up).at(1);
    p.inOpen = fields(*open).at(1);
    const auto out1 = rig.event(QStringLiteral("out"), 1, from);
    if (!out1)
        return std::nullopt;
    const auto out0 = rig.event(QStringLiteral("out"), 0, out1->cycle);
    const auto in0 = rig.event(QStringLiteral("in"), 0, out1->cycle);
    const auto in1 = out0 ? rig.event(QStringLiteral("in"), 1, out0->cycle) : std::nullopt;
    const auto rx = rig.eventBefore(QStringLiteral("rx"), out1->cycle);
    if (!out0 || !in0 || !in1 || !rx)
        return std::nullopt;
    p.out1 = *out1;
    p.out0 = *out0;
    p.in0 = *in0;
    p.in1 = *in1;
    p.rx = *rx;
    return p;
}

} // namespace

class TestRigFirmware : public QObject {
    Q_OBJECT

private slots:
    void greetsAndAnswersVersion();
    void pressTimesAgreeWithThePins_data();
    void pressTimesAgreeWithThePins();
    void pingStampsAreCausal();
    void refusesBadLines_data();
    void refusesBadLines();
    void onePressAtATimeAndStop();
    void clockWrapsAt32Bits();
};

void TestRigFirmware::greetsAndAnswersVersion() {
    SimulatedRig rig(RIG_FIRMWARE);
    QVERIFY(rig.open());
    const auto hello = rig.next(QStringLiteral("padbench-rig"));
    QVERIFY(hello);
    QCOMPARE(*hello, QStringLiteral("padbench-rig 1 atmega328p 1.0"));
    rig.sendLine("version");
    QCOMPARE(rig.next(QStringLiteral("padbench-rig")).value_or(QString()), *hello);
    // A host that ends its lines with CR LF is served alike.
    rig.send("version\r\n");
    QCOMPARE(rig.next(QStringLiteral("padbench-rig")).value_or(QString()), *hello);
}

void TestRigFirmware::pressTimesAgreeWithThePins_data() {
    QTest::addColumn<quint32>("delay");
    QTest::addColumn<quint32>("hold");
    QTest::newRow("at once, shortest hold") << 0u << 1000u;
    QTest::newRow("2 ms, 1 ms") << 2000u << 1000u;
    // Longer than one period of the 16-bit timer (32.768 ms): the compare unit matches early.
    QTest::newRow("40 ms, 50 ms") << 40000u << 50000u;
    QTest::newRow("100 ms, 70 ms") << 100000u << 70000u;
}

void TestRigFirmware::pressTimesAgreeWithThePins() {
    QFETCH(quint32, delay);
    QFETCH(quint32, hold);
    SimulatedRig rig(RIG_FIRMWARE);
    QVERIFY(rig.open());
    QVERIFY(rig.next(QStringLiteral("padbench-rig")));

    // The rig's clock against the simulator's, from the first press's input edge: the capture
    // unit latches the timer in hardware, so that stamp has no interrupt latency.
    const auto first = press(rig, 1, 3000, 1000);
    QVERIFY(first);
    const quint32 offset = first->inClosed - quint32(first->in0.cycle / 16);

    const auto p = press(rig, 2, delay, hold);
    QVERIFY(p);
    // The output's edges are stamped just after the pin changed; the input's are exact to the tick.
    QVERIFY2(isStampAfterPin(off(p->down, p->out1.cycle, offset)),
             qPrintable(QString::number(off(p->down, p->out1.cycle, offset))));
    QVERIFY2(isStampAfterPin(off(p->up, p->out0.cycle, offset)),
             qPrintable(QString::number(off(p->up, p->out0.cycle, offset))));
    QVERIFY(qAbs(off(p->inClosed, p->in0.cycle, offset)) <= 1);
    QVERIFY(qAbs(off(p->inOpen, p->in1.cycle, offset)) <= 1);
    // The loopback's delays (rig-sim: 6 µs to close, 21 µs to open) on the rig's own clock.
    QVERIFY(qAbs(qint64(p->inClosed - p->down) - 6) <= 2);
    QVERIFY(qAbs(qint64(p->inOpen - p->up) - 21) <= 2);
    // The hold runs from the real closing.
    QVERIFY(qAbs(qint64(p->up - p->down) - qint64(hold)) <= 1);
    // The delay runs from the command's first byte, received one byte time after the simulator
    // passed it on (11 µs: simavr counts a parity bit that 8N1 does not have), and comes a few µs
    // late: the receive interrupt's stamp and the compare interrupt's way to the pin. At 0 the
    // press comes as soon as the line is read.
    const qint64 late = qint32(p->down - (quint32(p->rx.cycle / 16) + offset + 11)) - qint64(delay);
    if (delay == 0)
        QVERIFY2(late >= 0 && late < 2000, qPrintable(QString::number(late)));
    else
        QVERIFY2(late >= 0 && late <= 15, qPrintable(QString::number(late)));
}

void TestRigFirmware::pingStampsAreCausal() {
    SimulatedRig rig(RIG_FIRMWARE);
    QVERIFY(rig.open());
    QVERIFY(rig.next(QStringLiteral("padbench-rig")));
    const auto first = press(rig, 1, 3000, 1000);
    QVERIFY(first);
    const quint32 offset = first->inClosed - quint32(first->in0.cycle / 16);

    for (quint32 id : {7u, 8u, 4294967295u}) {
        const quint64 from = rig.lastCycle();
        rig.sendLine(QStringLiteral("ping %1").arg(id).toLatin1());
        const auto pong = rig.next(QStringLiteral("pong "));
        const auto sent = rig.next(QStringLiteral("sent "));
        QVERIFY(pong && sent);
        QCOMPARE(fields(*pong).at(0), id);
        QCOMPARE(fields(*sent).at(0), id);
        QCOMPARE(fields(*pong).size(), 2);
        QCOMPARE(fields(*sent).size(), 2);
        const quint32 t2 = fields(*pong).at(1);
        const quint32 t3 = fields(*sent).at(1);
        // T2: when the first byte was in, one byte time (11 µs here) after the simulator passed it
        // on, or a little later (the receive interrupt's way to its stamp), never earlier.
        const auto rx = rig.event(QStringLiteral("rx"), -1, from);
        QVERIFY(rx);
        const qint64 t2Late = off(t2, rx->cycle, offset) - 11;
        QVERIFY2(t2Late >= 0 && t2Late <= 8, qPrintable(QString::number(t2Late)));
        // T3: just before the pong's line feed went to the transmitter, never after. The pong is
        // the first line the rig sent after the ping came in.
        const auto pongLf = rig.event(QStringLiteral("tx-lf"), -1, rx->cycle);
        QVERIFY(pongLf);
        const qint64 t3Early = off(t3, pongLf->cycle, offset);
        QVERIFY2(t3Early <= 0 && t3Early >= -8, qPrintable(QString::number(t3Early)));
        QVERIFY(qint32(t3 - t2) > 0);
    }
}

void TestRigFirmware::refusesBadLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("answer");
    QTest::newRow("unknown word") << QByteArray("bogus") << "error unknown -";
    QTest::newRow("upper case") << QByteArray("PING 1") << "error unknown -";
    QTest::newRow("binary") << QByteArray("\xff\x01\x80zz", 5) << "error unknown -";
    QTest::newRow("ping without id") << QByteArray("ping") << "error syntax ping";
    QTest::newRow("ping, two numbers") << QByteArray("ping 1 2") << "error syntax ping";
    QTest::newRow("ping, negative") << QByteArray("ping -1") << "error syntax ping";
    QTest::newRow("ping, 2^32") << QByteArray("ping 4294967296") << "error syntax ping";
    QTest::newRow("ping, two spaces") << QByteArray("ping  1") << "error syntax ping";
    QTest::newRow("press, two numbers") << QByteArray("press 1 2") << "error syntax press";
    QTest::newRow("press, letters") << QByteArray("press 1 2 x") << "error syntax press";
    QTest::newRow("hold too short") << QByteArray("press 1 0 999") << "error range press";
    QTest::newRow("hold too long") << QByteArray("press 1 0 10000001") << "error range press";
    QTest::newRow("delay too long") << QByteArray("press 1 10000001 1000") << "error range press";
    QTest::newRow("64 characters") << QByteArray(64, 'x') << "error long -";
    QTest::newRow("a long ping") << ("ping 1" + QByteArray(70, ' ')) << "error long -";
}

void TestRigFirmware::refusesBadLines() {
    QFETCH(QByteArray, line);
    QFETCH(QString, answer);
    SimulatedRig rig(RIG_FIRMWARE);
    QVERIFY(rig.open());
    QVERIFY(rig.next(QStringLiteral("padbench-rig")));
    rig.sendLine(line);
    rig.sendLine("ping 9");
    QCOMPARE(rig.next(QStringLiteral("error")).value_or(QString()), answer);
    // The next good line is served as usual, and nothing else came.
    QCOMPARE(rig.next(QStringLiteral("pong")).value_or(QString()).section(u' ', 0, 1), QStringLiteral("pong 9"));
    QVERIFY(rig.next(QStringLiteral("sent 9 ")));
    QCOMPARE(rig.rest(200), QStringList());
}

void TestRigFirmware::onePressAtATimeAndStop() {
    SimulatedRig rig(RIG_FIRMWARE);
    QVERIFY(rig.open());
    QVERIFY(rig.next(QStringLiteral("padbench-rig")));

    rig.sendLine("press 1 1000 2000000");
    QVERIFY(rig.next(QStringLiteral("down 1 ")));
    rig.sendLine("press 2 0 1000");
    QCOMPARE(rig.next(QStringLiteral("error")).value_or(QString()), QStringLiteral("error busy press"));
    // Stop opens the held contact at once.
    rig.sendLine("stop");
    const QStringList after = rig.rest(300);
    QStringList kinds;
    for (const QString& line : after)
        kinds << line.section(u' ', 0, 1);
    // The release, its loopback edge and the end of the stop.
    QVERIFY(kinds.indexOf(QStringLiteral("up 1")) >= 0);
    QVERIFY(kinds.indexOf(QStringLiteral("idle")) > kinds.indexOf(QStringLiteral("up 1")));
    QCOMPARE(kinds.count(QStringLiteral("in 0")), 1);

    // A press stopped before it began never closes.
    rig.sendLine("press 3 500000 1000");
    rig.sendLine("stop");
    QCOMPARE(rig.next(QStringLiteral("idle")).value_or(QString()), QStringLiteral("idle"));
    QCOMPARE(rig.rest(700), QStringList());
    // And the rig takes the next press.
    QVERIFY(press(rig, 4, 1000, 1000));
}

void TestRigFirmware::clockWrapsAt32Bits() {
    // This build's clock starts 2.4 s before 2^32 µs.
    SimulatedRig rig(RIG_FIRMWARE_WRAP);
    QVERIFY(rig.open());
    QVERIFY(rig.next(QStringLiteral("padbench-rig")));
    const auto first = press(rig, 1, 1000, 1000);
    QVERIFY(first);
    QVERIFY2(first->down > 4294967295u - 2500000u, qPrintable(QString::number(first->down)));
    const quint32 offset = first->inClosed - quint32(first->in0.cycle / 16);

    bool wrapped = false;
    quint32 last = first->up;
    for (quint32 id = 2; id < 40 && !(wrapped && id > 4); ++id) {
        const auto p = press(rig, id, 30000, 70000);
        QVERIFY(p);
        QVERIFY(isStampAfterPin(off(p->down, p->out1.cycle, offset)));
        QVERIFY(isStampAfterPin(off(p->up, p->out0.cycle, offset)));
        QVERIFY(qAbs(off(p->inClosed, p->in0.cycle, offset)) <= 1);
        QVERIFY(qAbs(off(p->inOpen, p->in1.cycle, offset)) <= 1);
        QVERIFY(qAbs(qint64(quint32(p->up - p->down)) - 70000) <= 1);
        // Time goes on across the wrap: each stamp is later than the last, modulo 2^32.
        QVERIFY(qint32(p->down - last) > 0);
        wrapped = wrapped || p->down < last || p->up < p->down;
        last = p->up;
    }
    QVERIFY2(wrapped, "the clock did not wrap during the presses");
}

QTEST_GUILESS_MAIN(TestRigFirmware)
#include "tst_rig_firmware.moc"
