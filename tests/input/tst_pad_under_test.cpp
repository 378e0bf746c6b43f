// The pad under test, from tables of snapshots of two pads: which pad it is (the first, the one
// moved last, the one picked), that only its own values are its values, and what happens when it
// is unplugged, comes back, or is held by a measurement.
#include "input/sensor_reach.h"
#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Pads A and B of different models, and C, a second pad of A's model (no device path: the
// identity ends in its ordinal).
PadState padA(int lsX = 0, int slot = 0, int id = 1) {
    return {slot, id, QStringLiteral("030000005e040000/dev/input/event3"), QStringLiteral("Xbox Wireless Controller"),
            lsX, 0, 0, 0, 0, 0};
}
PadState padB(int lsX = 0, int slot = 1, int id = 2) {
    return {slot, id, QStringLiteral("030000004c050000/dev/input/event5"),
            QStringLiteral("PS5 DualSense Wireless Controller"), lsX, 0, 0, 0, 0, 0};
}
PadState twin(int ordinal, int slot, int id) {
    return {slot, id, QStringLiteral("0300000099990000/#%1").arg(ordinal), QStringLiteral("Twin Pad"), 0, 0, 0, 0, 0, 0};
}

// A snapshot of `pads`, sent for an axis event of `source` (moved or not), or for a device change.
QVariant snap(const QList<PadState>& pads, int source = -1, bool moved = false) {
    Gamepad g;
    g.pads = pads;
    for (const PadState& p : pads) {
        if (p.slot < 4)
            g.names[p.slot] = p.name;
        if (p.instanceId == source) {
            g.instanceId = source;
            g.identity = p.identity;
            g.lsX = p.lsX;
        }
    }
    g.moved = moved;
    return QVariant::fromValue(g);
}

// What the user and a measurement do between snapshots.
QVariant pick(int id) {
    return QStringLiteral("pick %1").arg(id);
}
const QVariant kHold = QStringLiteral("hold");
const QVariant kRelease = QStringLiteral("release");
const QVariant kFollow = QStringLiteral("follow");

} // namespace

class TestPadUnderTest : public QObject {
    Q_OBJECT

private slots:
    void whichPad_data() {
        QTest::addColumn<QVariantList>("steps");
        QTest::addColumn<QString>("name"); // "" for none
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("instanceId");
        QTest::addColumn<int>("lsX");
        QTest::addColumn<int>("unplugged");
        const QString a = padA().name;
        const QString b = padB().name;

        QTest::newRow("no pad: none") << QVariantList{snap({})} << "" << false << false << -1 << 0 << 0;
        QTest::newRow("a single pad is it, unmoved") << QVariantList{snap({padA(300)})} << a << true << false << 1 << 300
                                                     << 0;
        QTest::newRow("two pads, none moved: the first")
            << QVariantList{snap({padA(), padB(400)})} << a << true << false << 1 << 0 << 0;
        QTest::newRow("follows the pad moved last")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(5000)}, 2, true)} << b << true << false << 2
            << 5000 << 0;
        QTest::newRow("and back")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(5000)}, 2, true),
                            snap({padA(-6000), padB(5000)}, 1, true)}
            << a << true << false << 1 << -6000 << 0;
        QTest::newRow("jitter or opening reports are no movement")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(300)}, 2, false)} << a << true << false << 1 << 0
            << 0;
        QTest::newRow("a click pins it: the other pad's values never reach it")
            << QVariantList{snap({padA(), padB(200)}), pick(2), snap({padA(9000), padB(200)}, 1, true)} << b << true
            << true << 2 << 200 << 0;
        QTest::newRow("a click on a pad that is not there changes nothing")
            << QVariantList{snap({padA()}), pick(9)} << a << true << false << 1 << 0 << 0;
        QTest::newRow("follow() drops the pick")
            << QVariantList{snap({padA(), padB()}), pick(2), kFollow, snap({padA(700), padB()}, 1, true)} << a << true
            << false << 1 << 700 << 0;
        QTest::newRow("held: another pad's movement does not take it")
            << QVariantList{snap({padA(), padB()}), kHold, snap({padA(), padB(5000)}, 2, true)} << a << true << false
            << 1 << 0 << 0;
        QTest::newRow("released: it follows again")
            << QVariantList{snap({padA(), padB()}), kHold, snap({padA(), padB(5000)}, 2, true), kRelease,
                            snap({padA(), padB(6000)}, 2, true)}
            << b << true << false << 2 << 6000 << 0;
        QTest::newRow("held, a click still counts")
            << QVariantList{snap({padA(), padB()}), kHold, pick(2)} << b << true << true << 2 << 0 << 0;

        QTest::newRow("picked pad unplugged: gone, named, and another pad's movement does not change that")
            << QVariantList{snap({padA(), padB(100)}), pick(2), snap({padA()}), snap({padA(8000)}, 1, true)} << b
            << false << true << -1 << 100 << 1;
        QTest::newRow("picked pad back: the same identity plugged in again")
            << QVariantList{snap({padA(), padB()}), pick(2), snap({padA()}), snap({padA(), padB(-50, 1, 12)})} << b
            << true << true << 12 << -50 << 1;
        QTest::newRow("followed pad unplugged: gone until another pad moves")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(5000)}, 2, true), snap({padA()})} << b << false
            << false << -1 << 5000 << 1;
        QTest::newRow("followed pad unplugged, then the other one moves")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(5000)}, 2, true), snap({padA()}),
                            snap({padA(2500)}, 1, true)}
            << a << true << false << 1 << 2500 << 1;
        QTest::newRow("another pad unplugged: nothing changes")
            << QVariantList{snap({padA(), padB()}), snap({padA(1500), padB()}, 1, true), snap({padA(1500)})} << a
            << true << false << 1 << 1500 << 0;
        // Of two pads of one model without a device path the second takes the first one's identity
        // when the first goes; that is no return of the first.
        QTest::newRow("twin unplugged: the other twin moving up is not its return")
            << QVariantList{snap({twin(0, 0, 1), twin(1, 1, 2)}), pick(1), snap({twin(0, 0, 2)}), snap({twin(0, 0, 2)})} << "Twin Pad" << false
            << true << -1 << 0 << 1;
    }
    void whichPad() {
        QFETCH(QVariantList, steps);
        QFETCH(QString, name);
        QFETCH(bool, present);
        QFETCH(bool, picked);
        QFETCH(int, instanceId);
        QFETCH(int, lsX);
        QFETCH(int, unplugged);
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        QObject measurement;
        QSignalSpy unplugs(&pad, &PadUnderTest::unplugged);
        for (const QVariant& step : steps) {
            if (step.metaType() == QMetaType::fromType<Gamepad>()) {
                feed.addLatest(step);
                QCoreApplication::processEvents();
                continue;
            }
            const QString command = step.toString();
            if (command.startsWith(QLatin1String("pick ")))
                pad.pick(command.mid(5).toInt());
            else if (command == kHold.toString())
                pad.hold(&measurement);
            else if (command == kRelease.toString())
                pad.release(&measurement);
            else if (command == kFollow.toString())
                pad.follow();
        }
        QCOMPARE(pad.name(), name);
        QCOMPARE(pad.present(), present);
        QCOMPARE(pad.gone(), !present && !name.isEmpty());
        QCOMPARE(pad.identity().isEmpty(), name.isEmpty());
        QCOMPARE(pad.picked(), picked);
        QCOMPARE(pad.instanceId(), instanceId);
        QCOMPARE(pad.lsX(), lsX);
        QCOMPARE(unplugs.count(), unplugged);
    }

    // The identity follows the pad's present one (its ordinal can change while it stays).
    void identityIsRecomputedWithEveryEnumeration() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        feed.addLatest(snap({twin(0, 0, 1), twin(1, 1, 2)}));
        QCoreApplication::processEvents();
        pad.pick(2);
        QCOMPARE(pad.identity(), twin(1, 1, 2).identity);
        feed.addLatest(snap({twin(0, 0, 2)}));
        QCoreApplication::processEvents();
        QVERIFY(pad.present());
        QCOMPARE(pad.identity(), twin(0, 0, 2).identity);
    }

    // Observers hear of a new pad before its values, of an unplug once, and of values only when the
    // pad under test's own values change.
    void notifications() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        QStringList heard;
        connect(&pad, &PadUnderTest::padChanged, this, [&] { heard << "pad"; });
        connect(&pad, &PadUnderTest::unplugged, this, [&] { heard << "unplugged"; });
        connect(&pad, &PadUnderTest::valuesChanged, this, [&] { heard << "values " + QString::number(pad.lsX()); });
        const auto send = [&feed](const QVariant& s) {
            feed.addLatest(s);
            QCoreApplication::processEvents();
        };
        send(snap({padA(10), padB(20)}));
        send(snap({padA(10), padB(25)}, 2, false)); // the other pad's values
        send(snap({padA(10), padB(5000)}, 2, true));
        send(snap({padA(10), padB(5000)}));         // nothing new
        send(snap({padA(10)}));
        send(snap({padA(10)}));
        QCOMPARE(heard, (QStringList{"pad", "values 10", "pad", "values 5000", "pad", "unplugged"}));
    }

    // A holder that is destroyed lets the pad go.
    void holdEndsWithItsHolder() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        feed.addLatest(snap({padA(), padB()}));
        QCoreApplication::processEvents();
        auto measurement = std::make_unique<QObject>();
        pad.hold(measurement.get());
        pad.hold(measurement.get());
        QVERIFY(pad.held());
        measurement.reset();
        QVERIFY(!pad.held());
        feed.addLatest(snap({padA(), padB(5000)}, 2, true));
        QCoreApplication::processEvents();
        QCOMPARE(pad.instanceId(), 2);
    }

    // A pad of a family with a motion sensor that SDL opened through evdev (no hidraw access) has a
    // sensor out of reach; one reached through HIDAPI, or of another family, has not.
    // The time of the pad's latest report is SDL's stamp of its own axis events: another pad's
    // event leaves it, a pick of another pad (whose report's time no snapshot said) clears it.
    void eventTime() {
        SnapshotFeed feed;
        PadUnderTest pad(&feed);
        QCOMPARE(pad.eventMs(), 0u);
        const auto stamped = [](const QVariant& snapshot, quint32 ms) {
            Gamepad g = snapshot.value<Gamepad>();
            g.timestampMs = ms;
            return QVariant::fromValue(g);
        };
        feed.addLatest(stamped(snap({padA(100), padB()}, 1, true), 5000));
        QCoreApplication::processEvents();
        QCOMPARE(pad.instanceId(), 1);
        QCOMPARE(pad.eventMs(), 5000u);
        pad.pick(1);
        feed.addLatest(stamped(snap({padA(100), padB(3000)}, 2, true), 5010));
        QCoreApplication::processEvents();
        QCOMPARE(pad.eventMs(), 5000u);
        feed.addLatest(stamped(snap({padA(200), padB(3000)}, 1, true), 5020));
        QCoreApplication::processEvents();
        QCOMPARE(pad.eventMs(), 5020u);
        pad.pick(2);
        QCOMPARE(pad.eventMs(), 0u);
    }

    void sensorOutOfReach_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasSensor");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("outOfReach");
        QTest::newRow("DualSense on evdev") << int(SDL_CONTROLLER_TYPE_PS5) << false << "/dev/input/event7" << true;
        QTest::newRow("DualShock 4 on evdev") << int(SDL_CONTROLLER_TYPE_PS4) << false << "/dev/input/event3" << true;
        QTest::newRow("Switch Pro on evdev") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO) << false
                                             << "/dev/input/event5" << true;
        QTest::newRow("DualSense through HIDAPI") << int(SDL_CONTROLLER_TYPE_PS5) << true << "/dev/hidraw2" << false;
        QTest::newRow("Xbox pad on evdev") << int(SDL_CONTROLLER_TYPE_XBOXONE) << false << "/dev/input/event4" << false;
        QTest::newRow("virtual pad, no path") << int(SDL_CONTROLLER_TYPE_VIRTUAL) << false << "" << false;
    }
    void sensorOutOfReach() {
        QFETCH(int, type);
        QFETCH(bool, hasSensor);
        QFETCH(QString, path);
        QFETCH(bool, outOfReach);
        QCOMPARE(::sensorOutOfReach(type, hasSensor, path.toStdString()), outOfReach);
    }
};

QTEST_GUILESS_MAIN(TestPadUnderTest)
#include "tst_pad_under_test.moc"
