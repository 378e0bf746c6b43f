// Pads plugged and pulled a hundred times while another pad streams: the input worker, the feed and
// the holders that the screens observe keep going, and every plug and pull shows in the controller
// list, in order. Each plugged pad moves once, so that the worker aims its rumble at it (a trigger
// is held and the handle motors are on) just before it is pulled: a pulled pad's handle must never
// be used again. The shim is preloaded; built with the tsan preset this is the ThreadSanitizer run.
#include "padshim.h"
#include "providers/gamepad_provider.h"
#include "providers/joystick_list_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_under_test.h"
#include "routes/gamepad_test/rumble/providers/rumble_provider.h"

#include <QtTest>

namespace {

constexpr int kCycles = 100;

} // namespace

class TestHotplugStress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(padshim::loaded(), "the virtual-pad shim must be preloaded");
        // Pad 0 streams its left stick's Y 1000 times a second, both triggers held half-way.
        qputenv("PADSHIM_PADS", "Stream Pad");
        qputenv("PADSHIM_RATE", "1000");
        qputenv("PADSHIM_AXES", "1");
        qputenv("PADSHIM_START_MS", "0");
        qputenv("PADSHIM_TRIGGERS", "16000,8000");
        qunsetenv("PADSHIM_SCRIPT");
    }

    void plugAndPullWhileStreaming() {
        GamepadProvider gamepad;
        JoystickListProvider list(gamepad.stream());
        PadUnderTest pad(gamepad.stream());
        LeftStickPaintProvider stick(&pad);
        RumbleProvider rumble(gamepad.stream(), gamepad.commandChannel(), &pad);
        rumble.controlRumble(RumbleType::joystick);

        // Every snapshot as the feed delivers it on this thread.
        QList<QStringList> nameChanges;
        int snapshots = 0;
        QSet<int> lsX;
        const auto subscription = gamepad.stream()->listen([&](const QVariant& message) {
            if (message.metaType() != QMetaType::fromType<Gamepad>())
                return;
            const Gamepad pad = message.value<Gamepad>();
            ++snapshots;
            lsX.insert(pad.lsX);
            if (nameChanges.isEmpty() || nameChanges.last() != pad.names)
                nameChanges << pad.names;
        });
        const QStringList alone{"Stream Pad", "", "", ""};
        QTRY_COMPARE_WITH_TIMEOUT(list.names(), alone, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(snapshots > 10, 10000);

        int streamed = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const QByteArray name = "Plug " + QByteArray::number(cycle);
            const int before = snapshots;
            const int pad = padshim::attach(name.constData());
            QVERIFY2(pad >= 0, name);
            const QStringList plugged{"Stream Pad", QString::fromLatin1(name), "", ""};
            QTRY_COMPARE_WITH_TIMEOUT(list.names(), plugged, 10000);

            // The plugged pad moves: the worker reads it and aims the rumble at it.
            const int x = 5000 + cycle; // a movement: the pad under test, and so the rumble target
            QCOMPARE(padshim::setAxis(pad, 0, x), 0);
            QTRY_VERIFY_WITH_TIMEOUT(lsX.contains(x), 10000);

            QCOMPARE(padshim::detach(pad), 0);
            QTRY_COMPARE_WITH_TIMEOUT(list.names(), alone, 10000);
            streamed += snapshots - before;
        }

        // Every plug and every pull came through, in order, and nothing else changed the list.
        QList<QStringList> expected{alone};
        for (int cycle = 0; cycle < kCycles; ++cycle)
            expected << QStringList{"Stream Pad", QStringLiteral("Plug %1").arg(cycle), "", ""} << alone;
        QCOMPARE(nameChanges, expected);
        // The stream went on meanwhile (each cycle takes several passes of the worker's loop, and
        // each pass brings the streaming pad's newest value), and still goes on.
        QVERIFY2(streamed > kCycles, qPrintable(QString::number(streamed)));
        const int after = snapshots;
        const int lsY = stick.lsY();
        QTRY_VERIFY_WITH_TIMEOUT(snapshots > after + 10 && stick.lsY() != lsY, 10000);

        rumble.dispose();
        list.dispose();
        stick.dispose();
        pad.dispose();
        gamepad.dispose();
    }
};

QTEST_GUILESS_MAIN(TestHotplugStress)
#include "tst_hotplug_stress.moc"
