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

QString ok(const QString& text) {
    return withCheck(text);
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

    QTest::newRow("greeting") << ok("padbench-rig 1 atmega328p 1.0") << Message{Hello{1, "atmega328p", "1.0"}};
    QTest::newRow("greeting, CR") << ok("padbench-rig 1 atmega328p 1.0") + "\r"
                                  << Message{Hello{1, "atmega328p", "1.0"}};
    QTest::newRow("greeting, later version with more")
        << ok("padbench-rig 2 rp2040 0.3 usb") << Message{Hello{2, "rp2040", "0.3"}};
    QTest::newRow("greeting, too short") << ok("padbench-rig 1 atmega328p") << Message{Garbled{}};
    QTest::newRow("greeting, version no number") << ok("padbench-rig one a b") << Message{Garbled{}};
    QTest::newRow("another device") << ok("Arduino Uno ready") << Message{Garbled{}};

    QTest::newRow("pong") << ok("pong 7 803469") << Message{Pong{7, 803469}};
    QTest::newRow("sent") << ok("sent 7 803957") + "\r" << Message{Sent{7, 803957}};
    QTest::newRow("largest number") << ok("pong 4294967295 4294967295") << Message{Pong{4294967295u, 4294967295u}};
    QTest::newRow("2^32") << ok("pong 1 4294967296") << Message{Garbled{}};
    QTest::newRow("11 digits") << ok("pong 1 00000000001") << Message{Garbled{}};
    QTest::newRow("leading zeros") << ok("pong 01 0000000001") << Message{Pong{1, 1}};
    QTest::newRow("sign") << ok("pong +1 5") << Message{Garbled{}};
    QTest::newRow("negative") << ok("pong -1 5") << Message{Garbled{}};
    QTest::newRow("pong cut short") << ok("pong 7") << Message{Garbled{}};
    QTest::newRow("pong, one more") << ok("pong 7 8 9") << Message{Garbled{}};
    QTest::newRow("two spaces") << ok("pong  7 8") << Message{Garbled{}};
    QTest::newRow("trailing space") << ok("pong 7 8 ") << Message{Garbled{}};
    QTest::newRow("tab") << ok("pong\t7 8") << Message{Garbled{}};

    QTest::newRow("down") << ok("down 12 1110311") << Message{Down{12, 1110311}};
    QTest::newRow("up") << ok("up 12 1170311") << Message{Up{12, 1170311}};
    QTest::newRow("half a down") << ok("dow") << Message{Garbled{}};
    QTest::newRow("in, closed") << ok("in 1 1110316") << Message{Input{true, 1110316}};
    QTest::newRow("in, open") << ok("in 0 5") << Message{Input{false, 5}};
    QTest::newRow("in, level 2") << ok("in 2 5") << Message{Garbled{}};
    QTest::newRow("idle") << ok("idle") + "\r" << Message{Idle{}};
    QTest::newRow("idle, more") << ok("idle 1") << Message{Garbled{}};
    QTest::newRow("error") << ok("error busy press") << Message{Error{"busy", "press"}};
    QTest::newRow("error, dash") << ok("error overrun -") << Message{Error{"overrun", "-"}};
    QTest::newRow("error, no word") << ok("error busy") << Message{Garbled{}};

    QTest::newRow("empty") << QString() << Message{Garbled{}};
    QTest::newRow("CR alone") << "\r" << Message{Garbled{}};
    QTest::newRow("two CRs") << ok("idle") + "\r\r" << Message{Garbled{}};
    QTest::newRow("upper case") << ok("PONG 7 8") << Message{Garbled{}};
    QTest::newRow("control byte") << ok(QString::fromLatin1("pong 7 8\x01")) << Message{Garbled{}};
    QTest::newRow("not ASCII") << ok(QString::fromUtf8("pong 7 ８")) << Message{Garbled{}};
    QTest::newRow("64 characters") << ok(("error " + QString(58, u'x'))) << Message{Garbled{}};
    QTest::newRow("63 characters") << ok(("error x " + QString(55, u'y'))) << Message{Error{"x", QString(55, u'y')}};

    // The check: a line garbled on the way, a check of another line, none, in lower case.
    QTest::newRow("check of another line") << "pong 7 803469 *00" << Message{Garbled{}};
    QTest::newRow("one digit garbled") << QString(ok("pong 7 803469")).replace(u'4', u'5') << Message{Garbled{}};
    QTest::newRow("no check") << "pong 7 803469" << Message{Garbled{}};
    QTest::newRow("check in lower case") << "idle *a8" << Message{Garbled{}};
    QTest::newRow("check without its space") << QString(ok("pong 7 803469")).remove(13, 1) << Message{Garbled{}};
    // The firmware's own greeting, as tst_rig_firmware reads it, and one worked out by hand.
    QTest::newRow("the firmware's greeting")
        << "padbench-rig 1 atmega328p 1.0 *7A" << Message{Hello{1, "atmega328p", "1.0"}};
    QTest::newRow("pong, by hand") << "pong 7 803469 *81" << Message{Pong{7, 803469}};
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
