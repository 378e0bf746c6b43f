// The input worker's real SDL code against virtual pads (the shim is preloaded into this test):
// what it sends, how it reads each axis layout, when it rumbles which motors, how it takes
// commands and how it ends.
#include "input/axis_reader.h"
#include "input/sdl2_isolate.h"
#include "models/gamepad_model.h"
#include "padshim.h"
#include "providers/gamepad_provider.h"
#include "providers/joystick_list_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_under_test.h"
#include "stdout_capture.h"

#include <SDL.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr int kRest = -32768; // raw trigger axis at rest

// One worker on virtual pads, collecting everything it sends.
class Harness {
public:
    explicit Harness(const QByteArray& pads, const QString& log = QString(), const QByteArray& script = QByteArray()) {
        qputenv("PADSHIM_PADS", pads);
        qputenv("PADSHIM_LOG", log.toLocal8Bit());
        qputenv("PADSHIM_SCRIPT", script);
        if (script.isEmpty())
            qunsetenv("PADSHIM_SCRIPT");
        receiver_ = std::make_unique<ChannelReceiver>([this](const QVariant& m) { messages << m; });
        worker_ = SDL2Isolate::spawn(receiver_->sender());
    }
    ~Harness() { end(); }

    bool end() {
        if (!worker_)
            return true;
        worker_->terminate();
        const bool ended = worker_->waitForEnd(20s);
        worker_.reset();
        return ended;
    }

    [[nodiscard]] SDL2Isolate& worker() { return *worker_; }

    [[nodiscard]] CommandSender commands() const {
        return messages.isEmpty() ? CommandSender() : messages.first().value<CommandSender>();
    }

    [[nodiscard]] QList<Gamepad> snapshots() const {
        QList<Gamepad> list;
        for (const QVariant& m : messages)
            if (m.metaType() == QMetaType::fromType<Gamepad>())
                list << m.value<Gamepad>();
        return list;
    }

    // Waits for a snapshot after the first `from` ones that satisfies the predicate.
    bool waitFor(const std::function<bool(const Gamepad&)>& predicate, qsizetype from = 0, int timeoutMs = 10000) {
        QElapsedTimer timer;
        timer.start();
        do {
            const QList<Gamepad> list = snapshots();
            for (qsizetype i = from; i < list.size(); ++i)
                if (predicate(list[i]))
                    return true;
            QTest::qWait(10);
        } while (timer.elapsed() < timeoutMs);
        return false;
    }

    bool waitForStart() {
        return QTest::qWaitFor([this] { return snapshots().size() >= 1; }, 10000);
    }

    QVariantList messages;

private:
    std::unique_ptr<ChannelReceiver> receiver_;
    std::unique_ptr<SDL2Isolate> worker_;
};

QStringList names(std::initializer_list<const char*> list) {
    QStringList n;
    for (const char* s : list)
        n << QString::fromUtf8(s);
    return n;
}

QByteArrayList logLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

// The GUID that SDL gives the first pad of PADSHIM_PADS, as SDL_JoystickGetGUIDString writes it.
QByteArray firstPadGuid() {
    if (SDL_Init(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) {
        SDL_Quit();
        return {};
    }
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
    SDL_Quit();
    return guid;
}

// Sets an environment variable for one scope: SDL reads SDL_GAMECONTROLLERCONFIG at every start.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

// The raw axis value of an XInput trigger that reports `byte`.
constexpr int xinputTrigger(int byte) {
    return byte * 257 - 32768;
}

} // namespace

class TestInputWorker : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString logPath() const { return dir_.filePath(QString("%1-%2.log").arg(QTest::currentTestFunction(), QTest::currentDataTag()).replace(' ', '_')); }

private slots:
    void initTestCase() { QVERIFY2(padshim::loaded(), "the virtual-pad shim must be preloaded"); }

    void firstMessagesAtStart_data() {
        QTest::addColumn<QByteArray>("pads");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no pads") << QByteArray("") << names({"", "", "", ""});
        QTest::newRow("two pads") << QByteArray("Pad A,Pad B") << names({"Pad A", "Pad B", "", ""});
        QTest::newRow("five pads fill four slots")
            << QByteArray("P1,P2,P3,P4,P5") << names({"P1", "P2", "P3", "P4"});
    }
    void firstMessagesAtStart() {
        QFETCH(QByteArray, pads);
        QFETCH(QStringList, expected);
        Harness h(pads);
        QVERIFY(h.waitForStart());
        QCOMPARE(h.messages.first().metaType(), QMetaType::fromType<CommandSender>());
        QVERIFY(h.commands().isValid());
        const Gamepad first = h.messages.at(1).value<Gamepad>();
        QCOMPARE(first.names, expected);
        QCOMPARE((QList<int>{first.lsX, first.lsY, first.rsX, first.rsY, first.leftTrigger, first.rightTrigger}),
                 QList<int>(6, 0));
        QCOMPARE(first.instanceId, -1); // no axis event yet
        QVERIFY(!first.moved);
        // Every pad, also beyond the four slots, in device order with its own identity.
        const qsizetype count = pads.isEmpty() ? 0 : pads.count(',') + 1;
        QCOMPARE(first.pads.size(), count);
        QSet<int> ids;
        QSet<QString> identities;
        for (qsizetype i = 0; i < first.pads.size(); ++i) {
            QCOMPARE(first.pads[i].slot, int(i));
            QCOMPARE(first.pads[i].name, QString::fromUtf8(pads.split(',').at(i)));
            ids << first.pads[i].instanceId;
            identities << first.pads[i].identity;
        }
        QCOMPARE(ids.size(), count);
        QCOMPARE(identities.size(), count);
    }

    // Two pads moving in turn: every snapshot names the pad its values came from, each pad in the
    // list keeps its own values, and only a movement beyond a resting pad's jitter counts as one.
    void eachSnapshotNamesItsPad() {
        Harness h("Pad A,Pad B");
        QVERIFY(h.waitForStart());
        const QList<PadState> pads = h.snapshots().first().pads;
        QCOMPARE(pads.size(), 2);
        padshim::setAxis(0, 0, 5000);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 5000; }));
        padshim::setAxis(1, 1, -7000);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsY == -7000; }));
        padshim::setAxis(1, 1, -7300); // within the jitter of a resting stick
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsY == -7300; }));

        const QList<Gamepad> list = h.snapshots();
        const auto find = [&list](const std::function<bool(const Gamepad&)>& p) {
            const auto it = std::find_if(list.begin(), list.end(), p);
            return it == list.end() ? Gamepad() : *it;
        };
        const Gamepad fromA = find([](const Gamepad& g) { return g.lsX == 5000; });
        QCOMPARE(fromA.instanceId, pads[0].instanceId);
        QCOMPARE(fromA.identity, pads[0].identity);
        QVERIFY(fromA.moved);
        QCOMPARE(fromA.pad(pads[0].instanceId)->lsX, 5000);
        const Gamepad fromB = find([](const Gamepad& g) { return g.lsY == -7000; });
        QCOMPARE(fromB.instanceId, pads[1].instanceId);
        QCOMPARE(fromB.identity, pads[1].identity);
        QVERIFY(fromB.moved);
        QCOMPARE(fromB.lsX, 0); // pad B's own left X
        QCOMPARE(fromB.pad(pads[0].instanceId)->lsX, 5000);
        QCOMPARE(fromB.pad(pads[1].instanceId)->lsY, -7000);
        const Gamepad jitter = find([](const Gamepad& g) { return g.lsY == -7300; });
        QCOMPARE(jitter.instanceId, pads[1].instanceId);
        QVERIFY(!jitter.moved);
    }

    // Two pads of one name: their identities differ, and each keeps its own as the other goes
    // (the shim gives every pad a GUID of its own, so the ordinal part is not needed here; the
    // holder's tests cover it). A pad plugged in reports its opening values, which are no
    // movement.
    void identitiesOfTwinPads() {
        Harness h("Twin Pad,Twin Pad");
        QVERIFY(h.waitForStart());
        const QList<PadState> pads = h.snapshots().first().pads;
        QCOMPARE(pads.size(), 2);
        QCOMPARE(pads[0].name, pads[1].name);
        QVERIFY(!pads[0].identity.isEmpty());
        QVERIFY(pads[0].identity != pads[1].identity);
        QVERIFY(!pads[0].identity.contains(u'|'));

        QCOMPARE(padshim::detach(0), 0);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.pads.size() == 1; }));
        const Gamepad after = h.snapshots().last();
        QCOMPARE(after.pads.first().instanceId, pads[1].instanceId);
        QCOMPARE(after.pads.first().identity, pads[1].identity);
        QCOMPARE(after.pads.first().slot, 0);

        const qsizetype before = h.snapshots().size();
        QVERIFY(padshim::attach("Late Pad") >= 0);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.pads.size() == 2; }, before));
        QTest::qWait(200);
        for (const Gamepad& g : h.snapshots().mid(before))
            QVERIFY2(!g.moved, qPrintable(QString::number(g.instanceId)));
    }

    // With a pad named, only that pad rumbles, with its own triggers; a pad that is not connected
    // rumbles nothing; -1 goes back to the pad moved last.
    void rumbleTarget() {
        Harness h("Pad A,Pad B", logPath());
        QVERIFY(h.waitForStart());
        const QList<PadState> pads = h.snapshots().first().pads;
        h.commands().send(QVariant::fromValue(RumbleType::joystick));
        h.commands().send(QVariant::fromValue(RumbleTarget{pads[1].instanceId}));
        padshim::setAxis(0, 5, xinputTrigger(78)); // pad A pulls, but pad B is the one
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 78 * 257; }));
        QTest::qWait(200);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble") || line.endsWith(" 0 0"), line);

        padshim::setAxis(1, 4, xinputTrigger(40));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains("rumble 1 10280 0"), 10000);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble 0 ") || line.endsWith(" 0 0"), line);

        h.commands().send(QVariant::fromValue(RumbleTarget{9999}));
        padshim::setAxis(1, 0, 3000); // an axis event, so the command is taken at once
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 3000; }));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains("rumble 1 0 0"), 10000);
        QTest::qWait(200);
        const QByteArrayList lines = logLines(logPath());
        QCOMPARE(lines.mid(lines.lastIndexOf("rumble 1 0 0") + 1).join('|').trimmed(), QByteArray());

        h.commands().send(QVariant::fromValue(RumbleTarget{}));
        padshim::setAxis(0, 0, 100); // pad A moves last, its right trigger still pulled
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains("rumble 0 0 20046"), 10000);
    }

    // Any axis of pad B: a snapshot with B's sticks and triggers, read from B, names unchanged.
    void axisMovementOfSecondPad() {
        Harness h("Pad A,Pad B");
        QVERIFY(h.waitForStart());
        padshim::setAxis(0, 0, 999);
        padshim::setAxis(1, 0, 1234);
        padshim::setAxis(1, 1, -2345);
        padshim::setAxis(1, 4, xinputTrigger(4));
        padshim::setAxis(1, 5, xinputTrigger(8));
        QVERIFY(h.waitFor([](const Gamepad& g) {
            return g.lsX == 1234 && g.lsY == -2345 && g.leftTrigger == 4 * 257 && g.rightTrigger == 8 * 257;
        }));
        padshim::setAxis(1, 2, -4321);
        padshim::setAxis(1, 3, 77);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rsX == -4321 && g.rsY == 77; }));
        const Gamepad last = h.snapshots().last();
        QCOMPARE(last.lsX, 1234);
        QCOMPARE(last.names, names({"Pad A", "Pad B", "", ""}));
    }

    // Only the right trigger held: the target pad's motors get (0, right); triggers at rest make no
    // call at all.
    void rumbleFollowsTheTriggers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("handle motors") << int(RumbleType::joystick) << QByteArray("rumble 1 0 20046");
        QTest::newRow("trigger motors") << int(RumbleType::trigger) << QByteArray("rumble_triggers 1 0 20046");
    }
    void rumbleFollowsTheTriggers() {
        QFETCH(int, mode);
        QFETCH(QByteArray, call);
        Harness h("Pad A,Pad B", logPath());
        QVERIFY(h.waitForStart());
        h.commands().send(QVariant::fromValue(RumbleType(mode)));
        padshim::setAxis(1, 0, 500); // triggers at rest: the mode is taken, nothing rumbles
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 500; }));
        QTest::qWait(100);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble"), line);

        padshim::setAxis(1, 5, xinputTrigger(78));
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 78 * 257; }));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(call), 10000);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble") || line == call || line.endsWith(" 0 0"), line);

        // Back to none: releasing and pressing again makes no new call.
        h.commands().send(QVariant::fromValue(RumbleType::none));
        padshim::setAxis(1, 5, xinputTrigger(117));
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 117 * 257; }));
        QTest::qWait(100);
        QVERIFY(!logLines(logPath()).contains(call.replace("20046", "30069")));
    }

    // Plugging and unplugging re-enumerates: the snapshot sent for the device change has names in
    // the new device order and the axis values of the snapshot before it.
    void hotPlug() {
        Harness h("Pad A");
        QVERIFY(h.waitForStart());
        padshim::setAxis(0, 0, 4321);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 4321; }));

        const auto changeSnapshot = [&h](const QStringList& expected) -> std::pair<Gamepad, Gamepad> {
            QList<Gamepad> list;
            (void)QTest::qWaitFor([&] {
                list = h.snapshots();
                return std::any_of(list.begin(), list.end(), [&](const Gamepad& g) { return g.names == expected; });
            }, 10000);
            for (qsizetype i = 1; i < list.size(); ++i)
                if (list[i].names == expected)
                    return {list[i - 1], list[i]};
            return {};
        };

        QVERIFY(padshim::attach("Pad C") >= 0);
        auto [before, added] = changeSnapshot(names({"Pad A", "Pad C", "", ""}));
        QCOMPARE(added.names, names({"Pad A", "Pad C", "", ""}));
        QCOMPARE(added.lsX, 4321);
        QCOMPARE(added.lsX, before.lsX);

        // Pad C's own opening reports moved the values; move them once more, then pad A goes.
        padshim::setAxis(1, 0, -777);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == -777; }));
        QCOMPARE(padshim::detach(0), 0);
        auto [beforeRemoval, removed] = changeSnapshot(names({"Pad C", "", "", ""}));
        QCOMPARE(removed.names, names({"Pad C", "", "", ""}));
        // (SDL re-centres a removed pad's axes first, and those reports are read like any other.)
        QCOMPARE(removed.lsX, beforeRemoval.lsX);
        QCOMPARE(removed.lsY, beforeRemoval.lsY);

        // The remaining pad is still read (and the worker aims at it, not at a closed handle).
        padshim::setAxis(1, 1, -5);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsY == -5; }));
    }

    // "stop" takes effect within a pass of the loop, also while nothing moves; then the loop ends
    // with "loop stop".
    void stopWhileNothingMoves() {
        StdoutCapture out;
        Harness h("Pad A");
        QVERIFY(h.waitForStart());
        h.commands().send(QStringLiteral("stop"));
        QVERIFY(h.worker().waitForEnd(20s));
        const QString text = out.text();
        QVERIFY2(text.contains("stop\nloop stop\n"), qPrintable(text));
    }

    // Control messages are handled in order.
    void controlMessages_data() {
        QTest::addColumn<QVariantList>("commands");
        QTest::addColumn<bool>("stillReading");
        QTest::newRow("pause closes the joysticks") << QVariantList{"pause"} << false;
        QTest::newRow("resume after pause reopens them") << QVariantList{"pause", "resume"} << true;
        QTest::newRow("unknown messages change nothing") << QVariantList{"hello", 42} << true;
    }
    void controlMessages() {
        QFETCH(QVariantList, commands);
        QFETCH(bool, stillReading);
        Harness h("Pad A");
        QVERIFY(h.waitForStart());
        for (const QVariant& c : commands)
            h.commands().send(c);
        padshim::setAxis(0, 0, 100);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 100; }));
        padshim::setAxis(0, 0, 200);
        const bool read = h.waitFor([](const Gamepad& g) { return g.lsX == 200; }, 0, stillReading ? 10000 : 500);
        QCOMPARE(read, stillReading);
    }

    // The axes of a mapped device are read through its game-controller mapping, whatever their
    // order; a device without one by its joystick axis numbers. Each raw axis gets its own value,
    // the triggers as an XInput pad reports a byte (byte × 257 − 32768).
    void axisLayouts_data() {
        QTest::addColumn<QByteArray>("pad");
        QTest::addColumn<QByteArray>("mapping"); // after "<guid>,"; empty: SDL's own
        QTest::addColumn<QList<int>>("expected"); // lsX, lsY, rsX, rsY, leftTrigger, rightTrigger
        // Raw axes 0..5: 1234, -2345, byte 100, 5000, byte 40, byte 200.
        QTest::newRow("SDL's mapping of the pad")
            << QByteArray("XInput Pad") << QByteArray()
            << QList<int>{1234, -2345, xinputTrigger(100), 5000, 40 * 257, 200 * 257};
        QTest::newRow("kernel order")
            << QByteArray("Kernel Pad")
            << QByteArray("Kernel Pad,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,a:b0,b:b1,")
            << QList<int>{1234, -2345, 5000, xinputTrigger(40), 100 * 257, 200 * 257};
        QTest::newRow("left stick on axes 2 and 3")
            << QByteArray("Odd Pad")
            << QByteArray("Odd Pad,leftx:a2,lefty:a3,rightx:a0,righty:a1,lefttrigger:a4,righttrigger:a5,a:b0,")
            << QList<int>{xinputTrigger(100), 5000, 1234, -2345, 40 * 257, 200 * 257};
        // Without a mapping: axes 0 and 1 the left stick, 2 and 3 the right one, 4 and 5 the triggers.
        QTest::newRow("not a game controller")
            << QByteArray("Plain Stick:joy") << QByteArray()
            << QList<int>{1234, -2345, xinputTrigger(100), 5000, 40 * 257, 200 * 257};
    }
    void axisLayouts() {
        QFETCH(QByteArray, pad);
        QFETCH(QByteArray, mapping);
        QFETCH(QList<int>, expected);
        qputenv("PADSHIM_PADS", pad);
        qunsetenv("PADSHIM_SCRIPT");
        const QByteArray guid = firstPadGuid();
        QVERIFY(!guid.isEmpty());
        ScopedEnv config("SDL_GAMECONTROLLERCONFIG", mapping.isEmpty() ? QByteArray() : guid + ',' + mapping);

        if (!mapping.isEmpty()) {
            // The mapping given in the environment wins over the one SDL makes up for the pad.
            QCOMPARE(SDL_Init(SDL_INIT_GAMECONTROLLER), 0);
            SDL_GameController* controller = SDL_GameControllerOpen(0);
            QVERIFY(controller);
            const SDL_GameControllerButtonBind bind =
                SDL_GameControllerGetBindForAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
            const int expectedAxis = mapping.contains("leftx:a2") ? 2 : 0;
            QCOMPARE(int(bind.bindType), int(SDL_CONTROLLER_BINDTYPE_AXIS));
            QCOMPARE(bind.value.axis, expectedAxis);
            QCOMPARE(SDL_GameControllerGetBindForAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT).value.axis,
                     mapping.contains("lefttrigger:a2") ? 2 : 4);
            SDL_GameControllerClose(controller);
            SDL_Quit();
        }

        Harness h(pad);
        QVERIFY(h.waitForStart());
        const int raw[6] = {1234, -2345, xinputTrigger(100), 5000, xinputTrigger(40), xinputTrigger(200)};
        for (int axis = 0; axis < 6; ++axis)
            padshim::setAxis(0, axis, raw[axis]);
        const auto matches = [&expected](const Gamepad& g) {
            return QList<int>{g.lsX, g.lsY, g.rsX, g.rsY, g.leftTrigger, g.rightTrigger} == expected;
        };
        QVERIFY2(h.waitFor(matches), [&] {
            const Gamepad g = h.snapshots().last();
            return QString("last snapshot %1 %2 %3 %4 %5 %6")
                .arg(g.lsX)
                .arg(g.lsY)
                .arg(g.rsX)
                .arg(g.rsY)
                .arg(g.leftTrigger)
                .arg(g.rightTrigger);
        }().toLatin1());
    }

    // A kernel-order pad: the handle motors follow the triggers (raw axes 2 and 5), and the right
    // stick (raw axes 3 and 4) moves no motor.
    void kernelOrderPadRumblesOnItsTriggers() {
        qputenv("PADSHIM_PADS", "Kernel Pad");
        qunsetenv("PADSHIM_SCRIPT");
        const QByteArray guid = firstPadGuid();
        ScopedEnv config("SDL_GAMECONTROLLERCONFIG",
                         guid + ",Kernel Pad,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,");
        Harness h("Kernel Pad", logPath());
        QVERIFY(h.waitForStart());
        // A virtual axis starts at 0, which is a half-pulled trigger: both go to rest first.
        padshim::setAxis(0, 2, kRest);
        padshim::setAxis(0, 5, kRest);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.leftTrigger == 0 && g.rightTrigger == 0; }));
        h.commands().send(QVariant::fromValue(RumbleType::joystick));
        const qsizetype before = h.snapshots().size();
        padshim::setAxis(0, 3, 30000);
        padshim::setAxis(0, 4, 25000);
        QVERIFY(h.waitFor([](const Gamepad&) { return true; }, before));
        QTest::qWait(100);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble"), line);
        QCOMPARE(h.snapshots().last().leftTrigger, 0);

        padshim::setAxis(0, 2, xinputTrigger(60));
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.leftTrigger == 60 * 257; }));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains("rumble 0 15420 0"), 10000);
    }

    // Through SDL's own controller interface: every byte of an XInput trigger gives exactly its raw
    // value + 32768, and every raw value gives a reading that never decreases and is at most 2 off.
    void triggerReadingsMatchTheRawAxis() {
        qputenv("PADSHIM_PADS", "XInput Pad");
        qunsetenv("PADSHIM_SCRIPT");
        QCOMPARE(SDL_Init(SDL_INIT_GAMECONTROLLER), 0);
        SDL_GameController* controller = SDL_GameControllerOpen(0);
        QVERIFY(controller);
        // Only the state is read here: 65536 values must not pile up as events.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
        const auto reading = [controller](int raw) {
            padshim::setAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, raw);
            SDL_JoystickUpdate();
            return AxisReader::triggerFromController(
                SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        };
        for (int byte = 0; byte <= 255; ++byte)
            QCOMPARE(reading(xinputTrigger(byte)), byte * 257);
        int previous = 0;
        for (int raw = -32768; raw <= 32767; ++raw) {
            const int value = reading(raw);
            QVERIFY2(value >= previous && std::abs(value - (raw + 32768)) <= 2, qPrintable(QString::number(raw)));
            previous = value;
        }
        SDL_GameControllerClose(controller);
        SDL_Quit();
    }

    // Leaving the rumble page with a trigger held: the motors stop at once, without waiting for an
    // axis to move, and are not renewed.
    void rumbleOffWhileATriggerIsHeld_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("running");
        QTest::addColumn<QByteArray>("stopped");
        QTest::newRow("handle motors") << int(RumbleType::joystick) << QByteArray("rumble 0 0 20046")
                                       << QByteArray("rumble 0 0 0");
        QTest::newRow("trigger motors") << int(RumbleType::trigger) << QByteArray("rumble_triggers 0 0 20046")
                                        << QByteArray("rumble_triggers 0 0 0");
    }
    void rumbleOffWhileATriggerIsHeld() {
        QFETCH(int, mode);
        QFETCH(QByteArray, running);
        QFETCH(QByteArray, stopped);
        Harness h("Pad A", logPath());
        QVERIFY(h.waitForStart());
        h.commands().send(QVariant::fromValue(RumbleType(mode)));
        padshim::setAxis(0, 5, xinputTrigger(78));
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 78 * 257; }));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(running), 10000);

        const qsizetype snapshots = h.snapshots().size();
        h.commands().send(QVariant::fromValue(RumbleType::none));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(stopped), 10000);
        QTest::qWait(300);
        const QByteArrayList lines = logLines(logPath());
        QCOMPARE(lines.mid(lines.lastIndexOf(stopped) + 1).join('|').trimmed(), QByteArray());
        QCOMPARE(h.snapshots().size(), snapshots); // no axis moved in between
    }

    // Pads that sit still send nothing after the start: the controller list and the stick view,
    // made long after the worker started (after a login, say), show them at once.
    void holdersMadeLaterStartFromTheLatestSnapshot() {
        qputenv("PADSHIM_PADS", "Pad A,Pad B");
        GamepadProvider gamepad;
        // Moved once the worker has the pads: values set before it has read them are where they rest.
        QTRY_VERIFY_WITH_TIMEOUT(gamepad.latest().pads.size() == 2, 30000);
        padshim::setAxis(0, 0, 9000);
        padshim::setAxis(0, 1, -600);
        QTRY_VERIFY_WITH_TIMEOUT(gamepad.latest().lsX == 9000 && gamepad.latest().lsY == -600, 30000);
        QTest::qWait(100); // every snapshot has gone out on the feed
        QCOMPARE(gamepad.latest().names, names({"Pad A", "Pad B", "", ""}));

        JoystickListProvider list(gamepad.stream());
        PadUnderTest pad(gamepad.stream());
        LeftStickPaintProvider stick(&pad);
        QCOMPARE(list.names(), names({"Pad A", "Pad B", "", ""}));
        QCOMPARE(pad.name(), QStringLiteral("Pad A"));
        QCOMPARE(stick.lsX(), 9000);
        QCOMPARE(stick.lsY(), -600);
        gamepad.dispose();
    }

    // Quitting the app while the worker runs: with no pads, with pads, and while pads come and go.
    void quitNeverHangsNorCrashes_data() {
        QTest::addColumn<QByteArray>("pads");
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("no pads") << QByteArray("") << QByteArray();
        QTest::newRow("pads moving") << QByteArray("Pad A,Pad B") << QByteArray("w5;0.0=1;w5;0.0=2;w5;1.1=3;w5;0.0=4");
        QByteArray plugging("w1");
        for (int i = 0; i < 40; ++i)
            plugging += ";attach;0.0=" + QByteArray::number(i + 10) + ";w1;detach" + QByteArray::number(i + 1);
        QTest::newRow("hot-plugging") << QByteArray("Pad A") << plugging;
    }
    void quitNeverHangsNorCrashes() {
        QFETCH(QByteArray, pads);
        QFETCH(QByteArray, script);
        QStringList late;
        for (int i = 0; i < 40; ++i)
            late << QString("Late %1").arg(i);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PADSHIM_PADS", QString::fromUtf8(pads));
        env.insert("PADSHIM_LATE", late.join(','));
        if (!script.isEmpty())
            env.insert("PADSHIM_SCRIPT", QString::fromUtf8(script));
        probe.setProcessEnvironment(env);
        probe.start(QUIT_PROBE_PATH, {"150"});
        QVERIFY(probe.waitForFinished(30000));
        const QByteArray out = probe.readAllStandardOutput();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError());
        QVERIFY2(out.contains("dispose gp\n") && out.contains("loop stop\n"), out);
    }

    // Buttons come as events with SDL's timestamps, each change one event, also a bounce whose
    // changes all come within one pass of the worker; a mapped pad's as controller buttons, an
    // unmapped device's as raw ones. Each pad says what it has.
    void buttonEvents() {
        Harness h("Mapped Pad,Plain Stick:joy");
        QVERIFY(h.waitForStart());
        const QList<PadState> pads = h.snapshots().first().pads;
        QCOMPARE(pads.size(), 2);
        QVERIFY(pads[0].mapped);
        QCOMPARE(pads[0].padType, int(SDL_CONTROLLER_TYPE_VIRTUAL));
        QCOMPARE(pads[0].buttonMask, 0x7fffU); // A .. d-pad right: the shim's 15 buttons
        QCOMPARE(pads[0].axisMask, 0x3fU);
        QVERIFY(!pads[1].mapped);
        QCOMPARE(pads[1].rawButtons, 15);
        QCOMPARE(pads[1].rawAxes, 6);

        padshim::bounce(0, SDL_CONTROLLER_BUTTON_Y, 2);
        padshim::setButton(1, 4, true);
        padshim::setButton(0, SDL_CONTROLLER_BUTTON_Y, false);
        padshim::setButton(1, 4, false);
        const auto events = [&h](int instance) {
            QList<PadButtonEvent> list;
            for (const QVariant& m : h.messages)
                if (m.metaType() == QMetaType::fromType<PadButtonEvent>() &&
                    m.value<PadButtonEvent>().instanceId == instance)
                    list << m.value<PadButtonEvent>();
            return list;
        };
        QVERIFY(QTest::qWaitFor([&] { return events(pads[0].instanceId).size() >= 6 && events(pads[1].instanceId).size() >= 2; }, 10000));
        QTest::qWait(50);
        const QList<PadButtonEvent> mapped = events(pads[0].instanceId);
        QList<bool> downs;
        for (const PadButtonEvent& e : mapped) {
            QCOMPARE(e.button, int(SDL_CONTROLLER_BUTTON_Y));
            QVERIFY(!e.raw);
            downs << e.down;
        }
        QCOMPARE(downs, (QList<bool>{true, false, true, false, true, false}));
        for (qsizetype i = 1; i < mapped.size(); ++i)
            QVERIFY(mapped[i].timestampMs >= mapped[i - 1].timestampMs);
        const QList<PadButtonEvent> raw = events(pads[1].instanceId);
        QCOMPARE(raw.size(), 2);
        QCOMPARE(raw[0], (PadButtonEvent{pads[1].instanceId, 4, true, true, raw[0].timestampMs}));
        QCOMPARE(raw[1], (PadButtonEvent{pads[1].instanceId, 4, false, true, raw[1].timestampMs}));
    }

    // The sensors of the pad named by the command run, and only while named: their readings come
    // at most once a pass, with the count of updates since the last.
    void sensorsOfTheTarget() {
        const QString log = logPath();
        qputenv("PADSHIM_SENSORS", "1");
        Harness h("Plain Pad,Sensor Pad", log);
        const bool started = h.waitForStart();
        qunsetenv("PADSHIM_SENSORS");
        QVERIFY(started);
        const QList<PadState> pads = h.snapshots().first().pads;
        QVERIFY(!pads[0].hasGyro);
        QVERIFY(pads[1].hasGyro && pads[1].hasAccel);
        QCOMPARE(pads[1].gyroRate, 200.0F);
        const auto readings = [&h] {
            QList<PadSensorReading> list;
            for (const QVariant& m : h.messages)
                if (m.metaType() == QMetaType::fromType<PadSensorReading>())
                    list << m.value<PadSensorReading>();
            return list;
        };
        QCOMPARE(readings().size(), 0);
        h.commands().send(QVariant::fromValue(SensorTarget{pads[1].instanceId}));
        QVERIFY(QTest::qWaitFor([&] { return readings().size() >= 10; }, 10000));
        const PadSensorReading gyro = *std::find_if(readings().begin(), readings().end(),
                                                     [](const PadSensorReading& r) { return r.gyro; });
        QCOMPARE(gyro.instanceId, pads[1].instanceId);
        QCOMPARE(gyro.x, 0.5F);
        QCOMPARE(gyro.y, -0.25F);
        QVERIFY(gyro.updates >= 1);
        h.commands().send(QVariant::fromValue(SensorTarget{-1}));
        QVERIFY(QTest::qWaitFor([&] { return logLines(log).contains("sensors 1 accel 0"); }, 10000));
        QVERIFY(logLines(log).contains("sensors 1 gyro 0"));
        QVERIFY(logLines(log).contains("sensors 1 gyro 1"));
    }
};

QTEST_GUILESS_MAIN(TestInputWorker)
#include "tst_input_worker.moc"
