// The stick check page's holder on the pad under test, with time moved by hand: what it takes from
// the snapshots (the pad under test's values only), when it tells its observers, how both
// measurements of each stick run, and what becomes of them without a pad or when it goes.
#include "manual_stick_clock.h"
#include "models/gamepad_model.h"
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

PadState padState(int id, int lsX = 0, int lsY = 0, int rsX = 0, int rsY = 0) {
    return {id - 1, id, QStringLiteral("guid%1/#0").arg(id), QStringLiteral("Pad %1").arg(QChar(u'A' + id - 1)),
            lsX, lsY, rsX, rsY, 0, 0};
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

    // Many snapshots ask for one frame; publish() lets only the sticks that moved notify, and a
    // snapshot that moves neither stick asks for nothing.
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

        Gamepad triggersOnly = sticks(10000, -5000);
        triggersOnly.leftTrigger = 65535;
        send(feed, {triggersOnly});
        QCOMPARE(pending.count(), 1);
        send(feed, {sticks(10000, -5000, 1, 0)});
        QCOMPARE(pending.count(), 2);
        holder->publish();
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 1);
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
    // of it; the time it was held for is.
    void lateWakeUp() {
        holder->beginCentre(1);
        clock->setTime(11'000);
        send(feed, {sticks(0, 0, 0, 1966)}); // 6 % down, for the last 2 of the 3 s
        clock->setTime(13'500);
        send(feed, {sticks(0, 0, 0, 16384)});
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
