// The rig protocol's lines as the parser takes them: every message of the grammar, and what is not
// one (garbled on the way, cut short, another device's text).
#include "common/rig/rig_protocol.h"

#include <QTest>

using namespace rig;

Q_DECLARE_METATYPE(rig::Message)

namespace {

QString describe(const Message& m) {
    return QString::number(m.index());
}

} // namespace

class TestRigProtocol : public QObject {
    Q_OBJECT

private slots:
    void parsesLines_data();
    void parsesLines();
    void formatsCommands();
};

void TestRigProtocol::parsesLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<Message>("message");

    QTest::newRow("greeting") << "padbench-rig 1 atmega328p 1.0" << Message{Hello{1, "atmega328p", "1.0"}};
    QTest::newRow("greeting, CR") << "padbench-rig 1 atmega328p 1.0\r" << Message{Hello{1, "atmega328p", "1.0"}};
    QTest::newRow("greeting, later version with more")
        << "padbench-rig 2 rp2040 0.3 usb" << Message{Hello{2, "rp2040", "0.3"}};
    QTest::newRow("greeting, too short") << "padbench-rig 1 atmega328p" << Message{Garbled{}};
    QTest::newRow("greeting, version no number") << "padbench-rig one a b" << Message{Garbled{}};
    QTest::newRow("another device") << "Arduino Uno ready" << Message{Garbled{}};

    QTest::newRow("pong") << "pong 7 803469" << Message{Pong{7, 803469}};
    QTest::newRow("sent") << "sent 7 803957\r" << Message{Sent{7, 803957}};
    QTest::newRow("largest number") << "pong 4294967295 4294967295" << Message{Pong{4294967295u, 4294967295u}};
    QTest::newRow("2^32") << "pong 1 4294967296" << Message{Garbled{}};
    QTest::newRow("11 digits") << "pong 1 00000000001" << Message{Garbled{}};
    QTest::newRow("leading zeros") << "pong 01 0000000001" << Message{Pong{1, 1}};
    QTest::newRow("sign") << "pong +1 5" << Message{Garbled{}};
    QTest::newRow("negative") << "pong -1 5" << Message{Garbled{}};
    QTest::newRow("pong cut short") << "pong 7" << Message{Garbled{}};
    QTest::newRow("pong, one more") << "pong 7 8 9" << Message{Garbled{}};
    QTest::newRow("two spaces") << "pong  7 8" << Message{Garbled{}};
    QTest::newRow("trailing space") << "pong 7 8 " << Message{Garbled{}};
    QTest::newRow("tab") << "pong\t7 8" << Message{Garbled{}};

    QTest::newRow("down") << "down 12 1110311" << Message{Down{12, 1110311}};
    QTest::newRow("up") << "up 12 1170311" << Message{Up{12, 1170311}};
    QTest::newRow("half a down") << "dow" << Message{Garbled{}};
    QTest::newRow("in, closed") << "in 1 1110316" << Message{Input{true, 1110316}};
    QTest::newRow("in, open") << "in 0 5" << Message{Input{false, 5}};
    QTest::newRow("in, level 2") << "in 2 5" << Message{Garbled{}};
    QTest::newRow("idle") << "idle\r" << Message{Idle{}};
    QTest::newRow("idle, more") << "idle 1" << Message{Garbled{}};
    QTest::newRow("error") << "error busy press" << Message{Error{"busy", "press"}};
    QTest::newRow("error, dash") << "error overrun -" << Message{Error{"overrun", "-"}};
    QTest::newRow("error, no word") << "error busy" << Message{Garbled{}};

    QTest::newRow("empty") << "" << Message{Garbled{}};
    QTest::newRow("CR alone") << "\r" << Message{Garbled{}};
    QTest::newRow("two CRs") << "idle\r\r" << Message{Garbled{}};
    QTest::newRow("upper case") << "PONG 7 8" << Message{Garbled{}};
    QTest::newRow("control byte") << QString::fromLatin1("pong 7 8\x01") << Message{Garbled{}};
    QTest::newRow("not ASCII") << QString::fromUtf8("pong 7 ８") << Message{Garbled{}};
    QTest::newRow("64 characters") << ("error " + QString(58, u'x')) << Message{Garbled{}};
    QTest::newRow("63 characters") << ("error x " + QString(55, u'y')) << Message{Error{"x", QString(55, u'y')}};
}

void TestRigProtocol::parsesLines() {
    QFETCH(QString, line);
    QFETCH(Message, message);
    const Message parsed = parseLine(line);
    QVERIFY2(parsed == message, qPrintable(describe(parsed) + " for " + line));
}

void TestRigProtocol::formatsCommands() {
    QCOMPARE(versionCommand(), QByteArray("version\n"));
    QCOMPARE(pingCommand(0), QByteArray("ping 0\n"));
    QCOMPARE(pingCommand(4294967295u), QByteArray("ping 4294967295\n"));
    QCOMPARE(pressCommand(3, 25000, 60000), QByteArray("press 3 25000 60000\n"));
    QCOMPARE(stopCommand(), QByteArray("stop\n"));
    // Every command fits the rig's line.
    QVERIFY(pressCommand(4294967295u, maxDelayUs, maxHoldUs).size() - 1 <= maxLineLength);
}

QTEST_GUILESS_MAIN(TestRigProtocol)
#include "tst_rig_protocol.moc"
