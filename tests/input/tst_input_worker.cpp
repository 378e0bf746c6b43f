// The input worker's real SDL code against virtual pads (the shim is preloaded into this test):
// what it sends, when it rumbles which motors, how it takes commands and how it ends.
#include "input/sdl2_isolate.h"
#include "models/gamepad_model.h"
#include "padshim.h"
#include "stdout_capture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
        Gamepad zeros;
        zeros.names = expected;
        QCOMPARE(first, zeros);
    }

    // Any axis of pad B: a snapshot with B's axes 0, 1, 4 and 5, read from B, names unchanged.
    void axisMovementOfSecondPad() {
        Harness h("Pad A,Pad B");
        QVERIFY(h.waitForStart());
        padshim::setAxis(0, 0, 999);
        padshim::setAxis(1, 0, 1234);
        padshim::setAxis(1, 1, -2345);
        padshim::setAxis(1, 4, kRest + 1000);
        padshim::setAxis(1, 5, kRest + 2000);
        QVERIFY(h.waitFor([](const Gamepad& g) {
            return g.lsX == 1234 && g.lsY == -2345 && g.leftTrigger == 1000 && g.rightTrigger == 2000;
        }));
        padshim::setAxis(1, 3, 77); // right stick Y: not in the snapshot, but it still sends one
        const auto before = h.snapshots().size();
        QVERIFY(h.waitFor([](const Gamepad&) { return true; }, before));
        const Gamepad last = h.snapshots().last();
        QCOMPARE(last.lsX, 1234);
        QCOMPARE(last.names, names({"Pad A", "Pad B", "", ""}));
    }

    // Only the right trigger held: the target pad's motors get (0, right); the mode takes effect
    // at the next axis event; triggers at rest make no call at all.
    void rumbleFollowsTheTriggers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("handle motors") << int(RumbleType::joystick) << QByteArray("rumble 1 0 20000");
        QTest::newRow("trigger motors") << int(RumbleType::trigger) << QByteArray("rumble_triggers 1 0 20000");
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

        padshim::setAxis(1, 5, kRest + 20000);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 20000; }));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(call), 10000);
        for (const QByteArray& line : logLines(logPath()))
            QVERIFY2(!line.startsWith("rumble") || line == call || line.endsWith(" 0 0"), line);

        // Back to none: releasing and pressing again makes no new call.
        h.commands().send(QVariant::fromValue(RumbleType::none));
        padshim::setAxis(1, 5, kRest + 30000);
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.rightTrigger == 30000; }));
        QTest::qWait(100);
        QVERIFY(!logLines(logPath()).contains(call.replace("20000", "30000")));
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

    // "stop" waits for the next axis event; then the loop ends with "loop stop".
    void stopAtTheNextAxisEvent() {
        StdoutCapture out;
        Harness h("Pad A");
        QVERIFY(h.waitForStart());
        h.commands().send(QStringLiteral("stop"));
        QVERIFY(!h.worker().waitForEnd(300ms));
        QVERIFY(!out.text().split('\n').contains("stop"));
        padshim::setAxis(0, 0, 100);
        QVERIFY(h.worker().waitForEnd(20s));
        const QString text = out.text();
        QVERIFY2(text.contains("stop\nloop stop\n"), qPrintable(text));
    }

    // Control messages are handled at the yield point of an axis event, in order.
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
        padshim::setAxis(0, 0, 100); // the event whose yield point handles the commands
        QVERIFY(h.waitFor([](const Gamepad& g) { return g.lsX == 100; }));
        padshim::setAxis(0, 0, 200);
        const bool read = h.waitFor([](const Gamepad& g) { return g.lsX == 200; }, 0, stillReading ? 10000 : 500);
        QCOMPARE(read, stillReading);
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
};

QTEST_GUILESS_MAIN(TestInputWorker)
#include "tst_input_worker.moc"
