// The rumble page's state: trigger bars and labels, what it tells the input worker and when, and
// the worker's motors through virtual pads (the shim is preloaded into this test).
#include "common/function/trigger_label.h"
#include "padshim.h"
#include "providers/gamepad_provider.h"
#include "providers/pad_under_test.h"
#include "routes/gamepad_test/rumble/providers/rumble_provider.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A snapshot of pads A (instance 1) and B (instance 2), sent for a movement of pad `id`, with
// the triggers of pad A and B.
Gamepad triggers(int left, int right, int lsX = 0, int id = 1, int leftB = 0) {
    Gamepad g;
    g.pads = {PadState{0, 1, "a/#0", "Pad A", lsX, 0, 0, 0, left, right},
              PadState{1, 2, "b/#0", "Pad B", 0, 0, 0, 0, leftB, 0}};
    g.names = QStringList{"Pad A", "Pad B", "", ""};
    const PadState& source = g.pads[id - 1];
    g.instanceId = id;
    g.identity = source.identity;
    g.leftTrigger = source.leftTrigger;
    g.rightTrigger = source.rightTrigger;
    g.lsX = source.lsX;
    g.moved = true;
    return g;
}

// What the worker was sent: motor choices as their names, pads as "pad <instance id>".
QStringList sent(CommandInbox& inbox) {
    QStringList messages;
    for (const QVariant& m : inbox.takeAll()) {
        if (m.metaType() == QMetaType::fromType<RumbleTarget>())
            messages << QStringLiteral("pad %1").arg(m.value<RumbleTarget>().instanceId);
        else
            messages << QStringList{"none", "joystick", "trigger"}.value(int(m.value<RumbleType>()));
    }
    return messages;
}

QByteArrayList rumbleLines(const QString& path) {
    QFile f(path);
    QByteArrayList lines;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("rumble"))
                lines << line;
    return lines;
}

} // namespace

class TestRumbleProvider : public QObject {
    Q_OBJECT
private slots:
    void labels_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("label");
        QTest::newRow("below range") << -0.1 << "0";
        QTest::newRow("at rest") << 0.0 << "0/255";
        QTest::newRow("half rounds up") << 0.5 << "128/255";
        QTest::newRow("0.3") << 0.3 << "77/255";
        QTest::newRow("full") << 1.0 << "255/255";
        QTest::newRow("above range") << 1.5 << "0";
    }
    void labels() {
        QFETCH(double, x);
        QFETCH(QString, label);
        QCOMPARE(convertTo255Form(x), label);
    }

    // The bars' labels: per cent of full travel with one decimal, as the button check gives it.
    void percentLabels_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("label");
        QTest::newRow("below range") << -0.1 << "0.0 %";
        QTest::newRow("at rest") << 0.0 << "0.0 %";
        QTest::newRow("a fifth") << 13107 / 65535.0 << "20.0 %";
        QTest::newRow("half, rounded") << 32768 / 65535.0 << "50.0 %";
        QTest::newRow("0.9996") << 0.9996 << "100.0 %";
        QTest::newRow("full") << 1.0 << "100.0 %";
        QTest::newRow("above range") << 1.5 << "0.0 %";
    }
    void percentLabels() {
        QFETCH(double, x);
        QFETCH(QString, label);
        QCOMPARE(triggerPercentText(x), label);
    }

    // Bars follow the triggers of the pad under test; a snapshot that moves only the sticks, or
    // only another pad, tells nobody.
    void barsFollowTheTriggers() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        RumbleProvider rumble(&feed, CommandSender(), &pad);
        QSignalSpy spy(&rumble, &RumbleProvider::triggersChanged);
        QCOMPARE(rumble.leftLabel(), QStringLiteral("0.0 %"));

        feed.add(QVariant::fromValue(triggers(65535, 32768)));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(rumble.leftValue(), 1.0);
        QCOMPARE(rumble.leftLabel(), QStringLiteral("100.0 %"));
        QCOMPARE(rumble.rightLabel(), QStringLiteral("50.0 %"));

        feed.add(QVariant::fromValue(triggers(65535, 32768, 999)));
        feed.add(QVariant::fromValue(triggers(0, 0)));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(rumble.rightValue(), 0.0);

        // Pad A picked: pad B's trigger moves nothing here.
        pad.pick(1);
        feed.add(QVariant::fromValue(triggers(0, 0, 0, 2, 40000)));
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(rumble.leftTrigger(), 0);

        // A page opened later starts from the present: a trigger held still sends no other.
        feed.addLatest(QVariant::fromValue(triggers(13107, 65535)));
        QTRY_COMPARE(spy.count(), 3);
        const RumbleProvider later(&feed, CommandSender(), &pad);
        QCOMPARE(later.leftLabel(), QStringLiteral("20.0 %"));
        QCOMPARE(later.rightValue(), 1.0);
    }

    // Creation names the pad under test and asks for the handle motors, a button press for its
    // motors, another pad under test for that pad, disposal for none; what is chosen before the
    // worker announced its channel goes out once the channel arrives.
    void messagesToTheWorker() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        feed.addLatest(QVariant::fromValue(triggers(0, 0)));
        QCoreApplication::processEvents();
        CommandInbox inbox;
        auto rumble = std::make_unique<RumbleProvider>(&feed, CommandSender(), &pad);
        QSignalSpy chosen(rumble.get(), &RumbleProvider::rumbleControlled);
        rumble->controlRumble(RumbleType::trigger);
        QCOMPARE(chosen.count(), 1);
        feed.add(QVariant::fromValue(inbox.sender()));
        QCoreApplication::processEvents(); // the feed delivers after the call that queued it
        QCOMPARE(sent(inbox), (QStringList{"pad 1", "trigger"}));

        rumble->controlRumble(RumbleType::joystick);
        rumble->controlRumble(RumbleType::joystick);
        rumble->controlRumble(7); // not a motor choice
        QCOMPARE(sent(inbox), (QStringList{"joystick", "joystick"}));

        // Pad B picked, then unplugged: the worker keeps pad B's instance id, which no connected
        // pad has any more, so nothing rumbles.
        pad.pick(2);
        Gamepad onlyA = triggers(0, 0);
        onlyA.pads.removeLast();
        feed.add(QVariant::fromValue(onlyA));
        QCoreApplication::processEvents();
        QVERIFY(pad.gone());
        QCOMPARE(sent(inbox), (QStringList{"pad 2"}));

        rumble.reset(); // the page goes away
        QCOMPARE(sent(inbox), (QStringList{"none", "pad -1"}));

        RumbleProvider withChannel(&feed, inbox.sender(), &pad);
        QCOMPARE(sent(inbox), (QStringList{"pad 2", "joystick"}));
    }

    // Through the real worker: with the right trigger held, entering the page drives the handle
    // motors, "Trigger" the trigger motors, and leaving the page stops them at once.
    void motorsOfTheWorker() {
        QTemporaryDir dir;
        const QString log = dir.filePath("shim.log");
        qputenv("PADSHIM_PADS", "Pad A");
        qputenv("PADSHIM_LOG", log.toLocal8Bit());
        GamepadProvider gamepad;
        QTRY_VERIFY_WITH_TIMEOUT(gamepad.commandChannel().isValid(), 10000);
        PadUnderTest pad(gamepad.stream());
        QTRY_VERIFY_WITH_TIMEOUT(pad.present(), 10000);

        auto rumble = std::make_unique<RumbleProvider>(gamepad.stream(), gamepad.commandChannel(), &pad);
        // An XInput trigger's byte 78 (raw 78 × 257 − 32768) reads exactly 78 × 257.
        padshim::setAxis(0, 5, 78 * 257 - 32768);
        QTRY_COMPARE_WITH_TIMEOUT(rumble->rightTrigger(), 20046, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rumbleLines(log).contains("rumble 0 0 20046"), 10000);
        QVERIFY(!rumbleLines(log).contains("rumble_triggers 0 0 20046"));

        rumble->controlRumble(RumbleType::trigger);
        QTRY_VERIFY_WITH_TIMEOUT(rumbleLines(log).contains("rumble_triggers 0 0 20046"), 10000);

        // Leaving the page with the trigger still held: the motors stop without waiting for any
        // axis to move, and are not renewed.
        rumble.reset();
        QTRY_VERIFY_WITH_TIMEOUT(rumbleLines(log).contains("rumble_triggers 0 0 0"), 10000);
        QTest::qWait(300);
        const QByteArrayList lines = rumbleLines(log);
        QCOMPARE(lines.last(), QByteArray("rumble_triggers 0 0 0"));
        padshim::setAxis(0, 5, 117 * 257 - 32768);
        QTest::qWait(300);
        for (const QByteArray& line : rumbleLines(log).mid(lines.size()))
            QVERIFY2(!line.endsWith(" 0 30069"), line);
        gamepad.dispose();
    }
};

QTEST_GUILESS_MAIN(TestRumbleProvider)
#include "tst_rumble_provider.moc"
