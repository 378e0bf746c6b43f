// The stick check page's holder on the pad under test, with time moved by hand: what it takes from
// the snapshots (the pad under test's values only), when it tells its observers, how both
// measurements of each stick run, and what becomes of them without a pad or when it goes.
#include "input/axis_reader.h"
#include "manual_stick_clock.h"
#include "models/gamepad_model.h"
#include "stick_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

constexpr int kPadA = 1;
constexpr int kPadB = 2;

// A pad that SDL maps, with both sticks and both triggers.
PadState padState(int id, int lsX = 0, int lsY = 0, int rsX = 0, int rsY = 0) {
    PadState p{id - 1, id, QStringLiteral("guid%1/#0").arg(id), QStringLiteral("Pad %1").arg(QChar(u'A' + id - 1)),
               lsX, lsY, rsX, rsY, 0, 0};
    p.mapped = true;
    p.axisMask = 0x3F;
    return p;
}

// A snapshot of the pads `others` and pad `id` with these sticks, sent for a movement of pad `id`.
Gamepad from(int id, int lsX, int lsY, int rsX = 0, int rsY = 0, QList<PadState> others = {}) {
    Gamepad g;
    const PadState moved = padState(id, lsX, lsY, rsX, rsY);
    g.pads = others;
    g.pads.insert(std::min<qsizetype>(id - 1, g.pads.size()), moved);
    for (const PadState& p : g.pads)
        g.names[p.slot] = p.name;
    g.lsX = lsX;
    g.lsY = lsY;
    g.rsX = rsX;
    g.rsY = rsY;
    g.instanceId = id;
    g.identity = moved.identity;
    g.moved = true;
    return g;
}

// Pad A alone.
Gamepad sticks(int lsX, int lsY, int rsX = 0, int rsY = 0) {
    return from(kPadA, lsX, lsY, rsX, rsY);
}

// Pad A alone, its sticks at rest and its triggers at these values.
Gamepad triggers(int left, int right) {
    Gamepad g = sticks(0, 0);
    g.leftTrigger = g.pads[0].leftTrigger = left;
    g.rightTrigger = g.pads[0].rightTrigger = right;
    return g;
}

// Puts snapshots on the feed as the gamepad provider does, and lets the feed deliver them.
void send(SnapshotFeed& feed, const QList<Gamepad>& snapshots) {
    for (const Gamepad& g : snapshots)
        feed.addLatest(QVariant::fromValue(g));
    QCoreApplication::processEvents();
}

// Right-stick positions of `turns` turns along a circle of radius r (normalised), every 2°.
QList<Gamepad> rightCircle(double r, double turns) {
    QList<Gamepad> list;
    for (double a = 0; a <= 360.0 * turns; a += 2.0) {
        const double rad = a * std::numbers::pi / 180.0;
        list << sticks(0, 0, int(std::lround(r * 32767 * std::cos(rad))), int(std::lround(-r * 32767 * std::sin(rad))));
    }
    return list;
}

} // namespace

class TestStickCheckProvider : public QObject {
    Q_OBJECT

    SnapshotFeed feed;
    std::unique_ptr<PadUnderTest> pad;
    ManualStickClock* clock = nullptr;
    std::unique_ptr<StickCheckProvider> holder;

    void make() {
        clock = new ManualStickClock;
        holder = std::make_unique<StickCheckProvider>(pad.get(), clock);
        clock->setParent(holder.get());
    }

private slots:
    void init() {
        pad = std::make_unique<PadUnderTest>(&feed);
        send(feed, {sticks(0, 0)});
        make();
    }
    void cleanup() {
        holder.reset();
        pad.reset();
    }

    // A holder made later starts from the latest snapshot: a stick held still sends nothing more.
    void startsFromTheLatestSnapshot() {
        holder.reset();
        send(feed, {sticks(3277, 0, 0, -6554)});
        make();
        QCOMPARE(holder->left()->x(), 3277 / 32767.0);
        QCOMPARE(holder->right()->y(), 6554 / 32767.0);
        QCOMPARE(holder->left()->centreState(), 0);
        QCOMPARE(holder->right()->rangeState(), 0);
    }

    // Many snapshots ask for one frame; publish() lets only the sticks (and triggers) that moved
    // notify, and a snapshot that moves nothing asks for nothing.
    void notifiesOncePerFrame() {
        QSignalSpy pending(holder.get(), &StickCheckProvider::pending);
        QSignalSpy left(holder->left(), &StickCheckStick::figuresChanged);
        QSignalSpy right(holder->right(), &StickCheckStick::figuresChanged);
        QList<Gamepad> burst;
        for (int i = 1; i <= 100; ++i)
            burst << sticks(i * 100, -i * 50);
        send(feed, burst);
        QCOMPARE(pending.count(), 1);
        QCOMPARE(left.count(), 0);
        holder->publish();
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 0);
        QCOMPARE(holder->left()->x(), 10000 / 32767.0);
        QCOMPARE(holder->left()->y(), 5000 / 32767.0);
        holder->publish();
        QCOMPARE(left.count(), 1);

        // A trigger's value is shown too: it asks for a frame, and no stick notifies.
        Gamepad triggersOnly = sticks(10000, -5000);
        triggersOnly.leftTrigger = triggersOnly.pads[0].leftTrigger = 65535;
        QSignalSpy trigger(holder->leftTrigger(), &StickCheckTrigger::changed);
        send(feed, {triggersOnly});
        QCOMPARE(pending.count(), 2);
        holder->publish();
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(holder->leftTrigger()->value(), 100.0);
        QCOMPARE(left.count(), 1);
        send(feed, {triggersOnly});
        QCOMPARE(pending.count(), 2);
        Gamepad rightMoved = sticks(10000, -5000, 1, 0);
        rightMoved.leftTrigger = rightMoved.pads[0].leftTrigger = 65535;
        send(feed, {rightMoved});
        QCOMPARE(pending.count(), 3);
        holder->publish();
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 1);
        QCOMPARE(trigger.count(), 1);
    }

    // The centre window: 3 s from Begin, timed by the clock alone; Begin and the window's end
    // notify at once, without any report, and ask the views for a frame.
    void centreWindowByTheClock() {
        send(feed, {sticks(655, 0)}); // 2 % right
        holder->publish();
        QSignalSpy left(holder->left(), &StickCheckStick::figuresChanged);
        QSignalSpy pending(holder.get(), &StickCheckProvider::pending);
        holder->beginCentre(0);
        QCOMPARE(holder->left()->centreState(), 1);
        QCOMPARE(left.count(), 1);
        QCOMPARE(pending.count(), 1);
        QCOMPARE(clock->wakeTime(), 13'000);

        clock->advanceTo(12'999);
        QCOMPARE(holder->left()->centreState(), 1);
        clock->advanceTo(13'000);
        QCOMPARE(holder->left()->centreState(), 2);
        QCOMPARE(left.count(), 2);
        QCOMPARE(pending.count(), 2);
        QVERIFY(std::abs(holder->left()->driftMean() - 655 / 327.67) < 1e-9);
        QVERIFY(std::abs(holder->left()->driftMax() - 655 / 327.67) < 1e-9);
        QVERIFY(holder->left()->driftOk());
        QCOMPARE(holder->right()->centreState(), 0);

        // Done stays done until Reset; Begin again changes nothing.
        holder->beginCentre(0);
        QCOMPARE(holder->left()->centreState(), 2);
        holder->resetCentre(0);
        QCOMPARE(holder->left()->centreState(), 0);
        QCOMPARE(holder->left()->driftMax(), 0.0);
    }

    // A report after the window's end closes it first (when the wake-up was late) and is not part
    // of it; the time it was held for is. The end is told at once, without waiting for a frame.
    void lateWakeUp() {
        holder->beginCentre(1);
        QSignalSpy right(holder->right(), &StickCheckStick::figuresChanged);
        clock->setTime(11'000);
        send(feed, {sticks(0, 0, 0, 1966)}); // 6 % down, for the last 2 of the 3 s
        QCOMPARE(right.count(), 0);
        clock->setTime(13'500);
        send(feed, {sticks(0, 0, 0, 16384)});
        QCOMPARE(right.count(), 1);
        holder->publish();
        QCOMPARE(holder->right()->centreState(), 2);
        QVERIFY(std::abs(holder->right()->driftMax() - 1966 / 327.67) < 1e-9);
        QVERIFY(std::abs(holder->right()->driftMean() - 1966 / 327.67 * 2 / 3) < 1e-9);
        QVERIFY(!holder->right()->driftOk());
        QCOMPARE(clock->wakeTime(), -1);
    }

    // Two windows at once wake the holder at the earlier end; Reset takes a window's wake-up away.
    void twoWindows() {
        holder->beginCentre(0);
        clock->setTime(11'000);
        holder->beginCentre(1);
        QCOMPARE(clock->wakeTime(), 13'000);
        clock->advanceTo(13'000);
        QCOMPARE(holder->left()->centreState(), 2);
        QCOMPARE(clock->wakeTime(), 14'000);
        holder->resetCentre(1);
        QCOMPARE(clock->wakeTime(), -1);
        clock->advanceTo(20'000);
        QCOMPARE(holder->right()->centreState(), 0);
    }

    // The range of one stick while the other is still; Reset empties it, and a complete sweep is
    // final.
    void rangeOfTheRightStick() {
        holder->beginRange(1);
        QCOMPARE(holder->right()->rangeState(), 1);
        send(feed, rightCircle(0.9, 1.5));
        holder->publish();
        QCOMPARE(holder->right()->sectorsReached(), 36);
        QCOMPARE(holder->right()->rangeState(), 1);
        QVERIFY(holder->right()->circularityError() >= 0);
        send(feed, rightCircle(0.9, 1.6));
        holder->publish();
        QCOMPARE(holder->right()->rangeState(), 2);
        QVERIFY2(holder->right()->circularityError() < 0.05,
                 qPrintable(QString::number(holder->right()->circularityError())));
        QVERIFY(std::abs(holder->right()->maxX() - 90) < 0.01);
        QVERIFY(std::abs(holder->right()->minY() + 90) < 0.01);
        QCOMPARE(holder->left()->rangeState(), 0);
        QCOMPARE(holder->left()->sectorsReached(), 0);

        send(feed, {sticks(0, 0, 32767, 32767)});
        holder->publish();
        QVERIFY(std::abs(holder->right()->maxX() - 90) < 0.01);

        holder->resetRange(1);
        QCOMPARE(holder->right()->rangeState(), 0);
        QCOMPARE(holder->right()->sectorsReached(), 0);
        QCOMPARE(holder->right()->circularityError(), -1.0);
    }

    // The trace keeps the positions of the last 2 s, one per millisecond at most.
    void trace() {
        send(feed, {sticks(100, 0)});
        send(feed, {sticks(200, 0)}); // same millisecond: replaces the one before
        clock->setTime(11'000);
        send(feed, {sticks(300, 0)});
        QCOMPARE(holder->left()->trace(11'000).size(), 2);
        QVERIFY(holder->left()->traceFresh(11'999));
        QCOMPARE(holder->left()->trace(12'000).size(), 1);
        QCOMPARE(holder->left()->trace(12'000).first().x, 300 / 32767.0);
        QVERIFY(!holder->left()->traceFresh(13'000));
        QVERIFY(holder->right()->trace(11'000).isEmpty());
        // Two reports a millisecond keep one position each millisecond, the later one.
        for (int i = 1; i <= 3000; ++i) {
            clock->setTime(20'000 + i / 2);
            send(feed, {sticks(i, 0)});
        }
        const QList<stick::Position> kept = holder->left()->trace(21'500);
        QCOMPARE(kept.size(), 1501); // 20 000 .. 21 500 ms
        QCOMPARE(kept.first().x, 1 / 32767.0);
        QCOMPARE(kept.at(1).x, 3 / 32767.0);
        QCOMPARE(kept.last().x, 3000 / 32767.0);
    }

    // Only the pad under test's values reach the sticks: another pad's movement takes the pad
    // under test only while nothing is picked and no measurement runs.
    void onlyThePadUnderTest_data() {
        QTest::addColumn<bool>("pickA");
        QTest::addColumn<bool>("measuring");
        QTest::addColumn<int>("shownX"); // raw left X that the left stick shows at the end
        QTest::newRow("idle, nothing picked: the pad moved last") << false << false << 20000;
        QTest::newRow("a measurement runs: pad A stays") << false << true << 3000;
        QTest::newRow("pad A picked: pad A stays") << true << false << 3000;
    }
    void onlyThePadUnderTest() {
        QFETCH(bool, pickA);
        QFETCH(bool, measuring);
        QFETCH(int, shownX);
        const PadState b = padState(kPadB);
        send(feed, {from(kPadA, 3000, 0, 0, 0, {b})});
        if (pickA)
            pad->pick(kPadA);
        if (measuring)
            holder->beginRange(0);
        QList<Gamepad> mixed;
        for (int i = 1; i <= 50; ++i) {
            mixed << from(kPadB, 20000 - i % 2, 20000, -20000, 0, {padState(kPadA, 3000)});
            Gamepad still = from(kPadA, 3000, 0, 0, 0, {padState(kPadB, 20000 - i % 2, 20000, -20000)});
            still.moved = false; // pad A's report of a value it already had
            mixed << still;
        }
        send(feed, mixed);
        holder->publish();
        QCOMPARE(std::lround(holder->left()->x() * 32767), shownX);
        if (measuring) {
            QCOMPARE(holder->left()->rangeState(), 1);
            QCOMPARE(holder->left()->range().sectorsReached(), 0); // pad A rests inside the edge
            QCOMPARE(holder->left()->minX(), holder->left()->maxX());
        }
    }

    // Unplugging the pad under test mid-measurement abandons what is unfinished: no figures, no
    // verdict, once; a finished measurement keeps its figures.
    void unplugMidMeasurement_data() {
        QTest::addColumn<int>("which"); // 0 centre, 1 range, 2 centre finished
        QTest::newRow("centre window running") << 0;
        QTest::newRow("range running") << 1;
        QTest::newRow("centre finished") << 2;
    }
    void unplugMidMeasurement() {
        QFETCH(int, which);
        send(feed, {from(kPadA, 655, 0, 0, 0, {padState(kPadB)})});
        QSignalSpy abandoned(holder.get(), &StickCheckProvider::abandoned);
        if (which == 1)
            holder->beginRange(0);
        else
            holder->beginCentre(0);
        QVERIFY(pad->held());
        if (which == 2) {
            clock->advanceTo(13'000);
            QCOMPARE(holder->left()->centreState(), 2);
            QVERIFY(!pad->held());
        }
        if (which != 2)
            clock->setTime(11'000);
        send(feed, {from(kPadA, 32767, 0, 0, 0, {padState(kPadB)})}); // a last report out at the edge
        Gamepad unplugged;
        unplugged.pads = {padState(kPadB)};
        unplugged.names[1] = unplugged.pads.first().name;
        send(feed, {unplugged});
        holder->publish();
        QVERIFY(!pad->present());
        clock->advanceTo(20'000);
        if (which == 2) {
            QCOMPARE(abandoned.count(), 0);
            QCOMPARE(holder->left()->centreState(), 2);
            return;
        }
        QCOMPARE(abandoned.count(), 1);
        QCOMPARE(abandoned.first().first().toBool(), true);
        QCOMPARE(holder->left()->centreState(), 0);
        QCOMPARE(holder->left()->rangeState(), 0);
        QCOMPARE(holder->left()->driftMax(), 0.0);
        QCOMPARE(holder->left()->sectorsReached(), 0);
        QVERIFY(!pad->held());
    }

    // A click on another pad in the middle of a measurement abandons it too; the figures of a
    // finished measurement go with their pad.
    void pickAnotherPadMidMeasurement() {
        send(feed, {from(kPadA, 0, 0, 0, 0, {padState(kPadB)})});
        holder->beginCentre(1);
        clock->advanceTo(13'000);
        QCOMPARE(holder->right()->centreState(), 2);
        holder->beginRange(0);
        QSignalSpy abandoned(holder.get(), &StickCheckProvider::abandoned);
        pad->pick(kPadB);
        QCOMPARE(abandoned.count(), 1);
        QCOMPARE(abandoned.first().first().toBool(), false);
        QCOMPARE(holder->left()->rangeState(), 0);
        QCOMPARE(holder->right()->centreState(), 0);
    }

    // Without a pad under test Begin begins nothing, gives no verdict and says why.
    void beginWithoutAPad() {
        Gamepad none;
        send(feed, {none});
        QVERIFY(!pad->present());
        QSignalSpy needsPad(holder.get(), &StickCheckProvider::needsPad);
        holder->beginCentre(0);
        holder->beginRange(1);
        QCOMPARE(needsPad.count(), 2);
        clock->advanceTo(20'000);
        QCOMPARE(holder->left()->centreState(), 0);
        QCOMPARE(holder->right()->rangeState(), 0);
    }

    // The dead zones through the feed: a left stick with a round dead zone of 8 %, pushed in each
    // direction the holder asks for; a push too fast is asked for again. The pad is held meanwhile.
    void deadZoneThroughTheFeed() {
        StickDeadZone* dz = holder->left()->deadZone();
        QSignalSpy pushes(dz, &StickDeadZone::pushesChanged);
        holder->beginDeadZone(0);
        // No view runs a frame here: only the end of the sweep notifies, at once, and with it done.
        QList<int> statesTold;
        connect(dz, &StickDeadZone::changed, this, [&] { statesTold << dz->state(); });
        QCOMPARE(dz->state(), 1);
        QCOMPARE(dz->phase(), 2); // at rest: push now
        QCOMPARE(dz->direction(), 0);
        QVERIFY(pad->held());
        const stickmodel::Model model{.deadZone = 0.0795};
        qint64 t = 10'000;
        const auto play = [&](int direction, int ticks) {
            for (const stick::StickReport& r : stickmodel::push(model, stick::directionDegrees(direction), ticks, 1.0, 3, 0)) {
                clock->setTime(t + r.ms);
                send(feed, {sticks(r.rawX, r.rawY)});
            }
            t += 5000;
        };
        play(0, 30);
        QCOMPARE(dz->retry(), 1);
        QCOMPARE(dz->step(), 0);
        QList<int> asked;
        while (dz->state() == 1 && asked.size() < 8) {
            asked << dz->direction();
            play(dz->direction(), 1000);
            QCOMPARE(dz->retry(), 0);
        }
        QCOMPARE(asked, (QList<int>{0, 4, 2, 6, 1, 3, 5, 7}));
        QCOMPARE(dz->state(), 2);
        QCOMPARE(statesTold, QList<int>{2});
        QCOMPARE(pushes.count(), 1 + 1 + 8); // Begin, the push too fast, the eight
        const QVariantList rows = dz->pushes();
        QCOMPARE(rows.size(), 8);
        for (int d = 0; d < 8; ++d) {
            const QVariantMap row = rows[d].toMap();
            QCOMPARE(row.value("direction").toInt(), d);
            QVERIFY(row.value("measured").toBool());
            QCOMPARE(row.value("deadZoneRaw").toInt(), d % 2 ? 2622 : 2621);
            QVERIFY(row.value("jump").toBool());
        }
        QCOMPARE(dz->shape(), 2); // round
        QVERIFY(std::abs(dz->shapeRatio() - 1.0) < 0.01);
        QVERIFY(!pad->held());
        holder->resetDeadZone(0);
        QCOMPARE(dz->state(), 0);
        QVERIFY(!dz->pushes().first().toMap().value("measured").toBool());
    }

    // Snapback: held up, let go, swinging past the centre; the clock closes it once the stick
    // stayed within the drift limit for its window.
    void snapbackByTheClock() {
        StickSnapback* sb = holder->right()->snapback();
        holder->beginSnapback(1);
        QCOMPARE(sb->phase(), 1);
        clock->setTime(10'100);
        send(feed, {sticks(0, 0, 0, -32768)}); // the right stick up, at the edge
        QCOMPARE(sb->phase(), 2);
        qint64 t = 11'000;
        for (double swing : {0.4, -0.24, 0.12, -0.06, 0.03, 0.0}) {
            clock->setTime(t);
            send(feed, {sticks(0, 0, 0, int(std::lround(-swing * 32767)))});
            t += 20;
        }
        QCOMPARE(sb->phase(), 3);
        QCOMPARE(clock->wakeTime(), 11'080 + stick::kSettleWindowMs);
        QVERIFY(pad->held());
        clock->advanceTo(11'579);
        QCOMPARE(sb->state(), 1);
        clock->advanceTo(11'580);
        QCOMPARE(sb->state(), 2);
        QVERIFY(std::abs(sb->overshoot() - 24.0) < 0.01);
        QCOMPARE(sb->settleMs(), 80);
        QVERIFY(sb->oppositeInput());
        QCOMPARE(sb->oppositeMs(), 40);
        QVERIFY(std::abs(sb->heldDegrees() - 90.0) < 0.01);
        QVERIFY(!pad->held());
        QCOMPARE(clock->wakeTime(), -1);
    }

    // Reports held up on their way (the UI thread was busy) are timed by SDL's stamps: a snapback
    // whose swings all came at once, 150 ms after the first, settles 80 ms after letting go.
    void heldUpReportsTimedByTheirStamps() {
        StickSnapback* sb = holder->right()->snapback();
        holder->beginSnapback(1);
        const auto stamped = [](Gamepad g, quint32 ms) {
            g.timestampMs = ms;
            return g;
        };
        clock->setTime(10'100);
        send(feed, {stamped(sticks(0, 0, 0, -32768), 90'100)});
        clock->setTime(11'000);
        send(feed, {stamped(sticks(0, 0, 0, int(std::lround(-0.4 * 32767))), 91'000)});
        clock->setTime(11'150);
        quint32 at = 91'020;
        for (double swing : {-0.24, 0.12, -0.06, 0.03, 0.0}) {
            send(feed, {stamped(sticks(0, 0, 0, int(std::lround(-swing * 32767))), at)});
            at += 20;
        }
        clock->advanceTo(11'080 + stick::kSettleWindowMs);
        QCOMPARE(sb->state(), 2);
        QCOMPARE(sb->settleMs(), 80);
        QCOMPARE(sb->oppositeMs(), 40);
    }

    // A trigger's pull through the feed: 64 steps and a dead zone of a tenth of the travel, as SDL
    // reads it; the other trigger measures nothing.
    void triggerPull() {
        StickCheckTrigger* right = holder->rightTrigger();
        QVERIFY(right->has());
        holder->beginTrigger(1);
        QCOMPARE(right->phase(), 2); // at rest: pull now
        QSignalSpy told(right, &StickCheckTrigger::changed);
        const padmodel::Trigger model{64, 0.1};
        for (int k = 0; k <= 800; ++k) {
            const double pulled = k <= 400 ? k / 400.0 : (800 - k) / 400.0;
            send(feed, {triggers(0, AxisReader::triggerFromController(padmodel::reading(model, pulled)))});
        }
        QCOMPARE(right->state(), 2);
        QCOMPARE(told.count(), 1); // the end, at once; the values before it wait for a frame
        QCOMPARE(right->distinct(), 59);
        QCOMPARE(right->levels(), 64);
        QVERIFY(std::abs(right->bits() - 6.0) < 0.01);
        QCOMPARE(right->travelRaw(), 6243);
        QCOMPARE(right->travel(), 9.5);
        QCOMPARE(right->rest(), 0.0);
        QCOMPARE(right->max(), 100.0);
        QVERIFY(!right->finer());
        QCOMPARE(holder->leftTrigger()->state(), 0);
        QVERIFY(!pad->held());
        holder->resetTrigger(1);
        QCOMPARE(right->state(), 0);
        QCOMPARE(right->distinct(), 0);
    }

    // A pad without a right trigger: its Begin begins nothing.
    void missingTrigger() {
        holder.reset();
        Gamepad g = sticks(0, 0);
        g.pads[0].axisMask = 0x1F;
        send(feed, {g});
        make();
        QVERIFY(holder->leftTrigger()->has());
        QVERIFY(!holder->rightTrigger()->has());
        holder->beginTrigger(1);
        QCOMPARE(holder->rightTrigger()->state(), 0);
        QVERIFY(!pad->held());
    }

    // Unplugging the pad abandons the new measurements as it does the others.
    void unplugAbandonsEveryMeasurement() {
        send(feed, {from(kPadA, 0, 0, 0, 0, {padState(kPadB)})});
        QSignalSpy abandoned(holder.get(), &StickCheckProvider::abandoned);
        holder->beginDeadZone(0);
        holder->beginSnapback(1);
        holder->beginTrigger(0);
        QVERIFY(pad->held());
        Gamepad unplugged;
        unplugged.pads = {padState(kPadB)};
        unplugged.names[1] = unplugged.pads.first().name;
        send(feed, {unplugged});
        QCOMPARE(abandoned.count(), 1);
        QCOMPARE(holder->left()->deadZone()->state(), 0);
        QCOMPARE(holder->right()->snapback()->state(), 0);
        QCOMPARE(holder->leftTrigger()->state(), 0);
        QVERIFY(!pad->held());
        QCOMPARE(clock->wakeTime(), -1);
    }

    // Once disposed the holder takes nothing more.
    void dispose() {
        holder->dispose();
        send(feed, {sticks(5000, 5000)});
        holder->publish();
        QCOMPARE(holder->left()->x(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestStickCheckProvider)
#include "tst_stick_check_provider.moc"
