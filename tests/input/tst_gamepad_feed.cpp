// The UI-thread side of the input worker without SDL: the broadcast feed, the holders'
// notification rules and the channel from a worker thread.
#include "input/message_channel.h"
#include "models/gamepad_model.h"
#include "providers/joystick_list_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"

#include <QtTest>

#include <thread>

namespace {

// A snapshot of one pad that moved: instance `id`, named in slot 0. An empty slot 0 means no pad.
Gamepad pad(QStringList names, int lsX = 0, int lsY = 0, int lt = 0, int rt = 0, int id = 1) {
    // Only slot 0 can get an entry in pads; a name in another slot is just a name. pad({"", "",
    // "", "D"}) thus has a name in slot 3 and no pad, while pad({"A", "", "", ""}, 3, 4) has one
    // pad with lsX 3 and lsY 4.
    Gamepad g;
    g.names = std::move(names);
    g.lsX = lsX;
    g.lsY = lsY;
    g.leftTrigger = lt;
    g.rightTrigger = rt;
    g.instanceId = id;
    g.identity = QStringLiteral("guid/#0");
    g.moved = true;
    if (!g.names.value(0).isEmpty())
        g.pads = {PadState{0, id, g.identity, g.names.value(0), lsX, lsY, 0, 0, lt, rt}};
    return g;
}

} // namespace

// Messages go into a SnapshotFeed and come out when the event loop runs. JoystickListProvider is
// built on the feed itself, LeftStickPaintProvider on a PadUnderTest that is built on the feed.
// The tests add messages first and then let QTRY_COMPARE run the loop, so they can also act
// between the add and the delivery.
class TestGamepadFeed : public QObject {
    Q_OBJECT
private slots:
    void deliveryAfterTheCallAndOnlyToThoseSubscribedThen() {
        SnapshotFeed feed;
        QList<int> early, late;
        auto a = feed.listen([&](const QVariant& m) { early << m.toInt(); });
        feed.add(1);
        QVERIFY(early.isEmpty()); // not during the call that put it there
        auto b = feed.listen([&](const QVariant& m) { late << m.toInt(); });
        feed.add(2);
        QTRY_COMPARE(early, (QList<int>{1, 2}));
        // The second listener joined after 1 was added but before it was delivered, and must still
        // not get it: who hears a message is settled when it is added.
        QCOMPARE(late, (QList<int>{2}));
    }

    void cancellingStopsMessagesAlreadyOnTheirWay() {
        SnapshotFeed feed;
        QList<int> kept, cancelled;
        auto a = feed.listen([&](const QVariant& m) { kept << m.toInt(); });
        auto b = feed.listen([&](const QVariant& m) { cancelled << m.toInt(); });
        feed.add(1);
        // 1 has been added but not delivered, because the event loop hasn't run since. The wait
        // for kept to receive both numbers comes first, so the empty list below is checked after
        // the deliveries.
        b->cancel();
        feed.add(2);
        QTRY_COMPARE(kept, (QList<int>{1, 2}));
        QVERIFY(cancelled.isEmpty());
    }

    void joystickListNotifiesOnNameChangesOnly_data() {
        QTest::addColumn<QVariantList>("messages");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QStringList>("names");
        const QStringList ab{"A", "B", "", ""};
        QTest::newRow("equal names")
            << QVariantList{QVariant::fromValue(pad({"", "", "", ""}, 5, 5))} << 0 << QStringList{"", "", "", ""};
        QTest::newRow("slot 3 changes") << QVariantList{QVariant::fromValue(pad({"", "", "", "D"}))} << 1
                                        << QStringList{"", "", "", "D"};
        QTest::newRow("same names again") << QVariantList{QVariant::fromValue(pad(ab)), QVariant::fromValue(pad(ab, 1))}
                                          << 1 << ab;
        QTest::newRow("triggers only") << QVariantList{QVariant::fromValue(pad(ab)), QVariant::fromValue(pad(ab, 0, 0, 9, 9))}
                                       << 1 << ab;
        QTest::newRow("command endpoint") << QVariantList{QVariant::fromValue(CommandSender())} << 0
                                          << QStringList{"", "", "", ""};
        // The same name, but another pad in the slot (plugged out and in again): the list's pick
        // and mark go by the pad.
        QTest::newRow("another pad, same name")
            << QVariantList{QVariant::fromValue(pad(ab, 0, 0, 0, 0, 1)), QVariant::fromValue(pad(ab, 0, 0, 0, 0, 7))}
            << 2 << ab;
    }
    void joystickListNotifiesOnNameChangesOnly() {
        QFETCH(QVariantList, messages);
        QFETCH(int, notifications);
        QFETCH(QStringList, names);
        SnapshotFeed feed;
        JoystickListProvider list(&feed);
        QSignalSpy spy(&list, &JoystickListProvider::namesChanged);
        QStringList seen;
        connect(&list, &JoystickListProvider::namesChanged, this, [&] { seen = list.names(); });
        for (const QVariant& m : messages)
            feed.add(m);
        QTRY_COMPARE(spy.count(), notifications);
        // With 0 expected the QTRY_COMPARE above can pass before anything was delivered, and with
        // 1 it stops at the first signal. These 20 ms of event loop let a surplus notification
        // arrive before the second count.
        QTest::qWait(20);
        QCOMPARE(spy.count(), notifications);
        QCOMPARE(list.names(), names);
        if (notifications > 0)
            QCOMPARE(seen, names); // an observer reading on notification sees the new names
        // A message that is not a Gamepad converts to a default-made one, so the command endpoint
        // is expected to leave slot 0 at -1. In the row with another pad the last message gives 7,
        // -1, -1, -1.
        const Gamepad last = messages.last().value<Gamepad>();
        QCOMPARE(list.instanceIds(), (QList<int>{last.pads.isEmpty() ? -1 : last.pads.first().instanceId, -1, -1, -1}));
    }

    void leftStickNotifiesOnPositionChangesOnly_data() {
        QTest::addColumn<QVariantList>("messages");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("lsX");
        QTest::addColumn<int>("lsY");
        const QStringList n{"A", "", "", ""};
        QTest::newRow("lsY only") << QVariantList{QVariant::fromValue(pad(n, 0, -700))} << 1 << 0 << -700;
        // Two axes changed by one message give one signal, not two.
        QTest::newRow("both at once") << QVariantList{QVariant::fromValue(pad(n, 12, -700))} << 1 << 12 << -700;
        // The position 0, 0 is also where the holder starts, so neither the new names nor the
        // triggers may cause a signal.
        QTest::newRow("triggers and names only")
            << QVariantList{QVariant::fromValue(pad({"X", "Y", "", ""}, 0, 0, 100, 200))} << 0 << 0 << 0;
        QTest::newRow("same position twice")
            << QVariantList{QVariant::fromValue(pad(n, 3, 4)), QVariant::fromValue(pad(n, 3, 4, 1))} << 1 << 3 << 4;
    }
    void leftStickNotifiesOnPositionChangesOnly() {
        QFETCH(QVariantList, messages);
        QFETCH(int, notifications);
        QFETCH(int, lsX);
        QFETCH(int, lsY);
        SnapshotFeed feed;
        PadUnderTest padUnderTest(&feed);
        LeftStickPaintProvider stick(&padUnderTest);
        QSignalSpy spy(&stick, &LeftStickPaintProvider::positionChanged);
        for (const QVariant& m : messages)
            feed.add(m);
        QTRY_COMPARE(spy.count(), notifications);
        QTest::qWait(20);
        QCOMPARE(spy.count(), notifications);
        QCOMPARE(stick.lsX(), lsX);
        QCOMPARE(stick.lsY(), lsY);
    }

    // Holders made later start from the latest snapshot at once; other messages (the command
    // endpoint) do not replace it.
    void lateHoldersStartFromTheLatestSnapshot() {
        SnapshotFeed feed;
        QVERIFY(!feed.latest().isValid());
        {
            const JoystickListProvider list(&feed);
            QCOMPARE(list.names(), (QStringList{"", "", "", ""}));
        }
        feed.addLatest(QVariant::fromValue(pad({"A", "", "B", ""}, 300, -400)));
        feed.add(QVariant::fromValue(CommandSender()));
        // This delivers the waiting messages while no holder exists, so the holders made next can
        // get their values only from what the feed kept as its latest snapshot.
        QCoreApplication::processEvents();
        JoystickListProvider list(&feed);
        PadUnderTest padUnderTest(&feed);
        LeftStickPaintProvider stick(&padUnderTest);
        QCOMPARE(list.names(), (QStringList{"A", "", "B", ""}));
        QCOMPARE(stick.lsX(), 300);
        QCOMPARE(stick.lsY(), -400);

        // What comes next still notifies as before.
        QSignalSpy names(&list, &JoystickListProvider::namesChanged);
        QSignalSpy position(&stick, &LeftStickPaintProvider::positionChanged);
        feed.addLatest(QVariant::fromValue(pad({"A", "", "B", ""}, 300, -400)));
        // The message before this one repeats the known state and notifies nobody; this one
        // empties slot 2 and accounts for the single names signal. The stick is at 300, -400 in
        // both, so its count stays 0.
        feed.addLatest(QVariant::fromValue(pad({"A", "", "", ""}, 300, -400)));
        QTRY_COMPARE(names.count(), 1);
        QCOMPARE(position.count(), 0);
        QCOMPARE(list.names(), (QStringList{"A", "", "", ""}));
    }

    void disposedHolderHearsNothingMore() {
        SnapshotFeed feed;
        PadUnderTest padUnderTest(&feed);
        LeftStickPaintProvider kept(&padUnderTest), gone(&padUnderTest);
        QSignalSpy keptSpy(&kept, &LeftStickPaintProvider::positionChanged);
        feed.add(QVariant::fromValue(pad({"A", "", "", ""}, 1, 1)));
        // The first message is still waiting when this holder is disposed of, so it hears neither
        // of the two and stays at 0, while kept goes to 1 and then 2.
        gone.dispose();
        feed.add(QVariant::fromValue(pad({"A", "", "", ""}, 2, 2)));
        QTRY_COMPARE(keptSpy.count(), 2);
        QCOMPARE(kept.lsX(), 2);
        QCOMPARE(gone.lsX(), 0);
    }

    // Messages from another thread arrive in order; sends after the receiver is gone are dropped.
    void channelKeepsOrderAcrossThreads() {
        QList<int> received;
        auto receiver = std::make_unique<ChannelReceiver>([&](const QVariant& m) { received << m.toInt(); });
        const ChannelSender sender = receiver->sender();
        std::thread worker([sender] {
            for (int i = 0; i < 5000; ++i)
                sender.send(i);
        });
        // This thread runs no event loop until the join is over, so a send that waited for the
        // receiver would hang here. The 5000 messages pile up and are handed over during the
        // QTRY_COMPARE.
        worker.join();
        QTRY_COMPARE(received.size(), 5000);
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(received[i], i);
        // The sender outlives its receiver and has to notice: send then returns false.
        receiver.reset();
        QVERIFY(!sender.send(1));
    }

    void commandInboxTakesEverythingInOrder() {
        CommandInbox inbox;
        const CommandSender sender = inbox.sender();
        sender.send(QStringLiteral("pause"));
        sender.send(QVariant::fromValue(RumbleType::trigger));
        // No event loop is needed here: takeAll returns at once what was sent, a string and an
        // enum value alike, and leaves the inbox empty for the second call.
        const auto first = inbox.takeAll();
        QCOMPARE(first.size(), std::size_t(2));
        QCOMPARE(first[0].toString(), QStringLiteral("pause"));
        QCOMPARE(first[1].value<RumbleType>(), RumbleType::trigger);
        QVERIFY(inbox.takeAll().empty());
    }
};

// The main function made here has a QCoreApplication, whose event loop the deliveries need, but no
// display.
QTEST_GUILESS_MAIN(TestGamepadFeed)
#include "tst_gamepad_feed.moc"
