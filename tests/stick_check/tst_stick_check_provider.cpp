// The stick check page's holder on a snapshot feed, with time moved by hand: what it takes from
// the snapshots, when it tells its observers, and how both measurements of each stick run.
#include "manual_stick_clock.h"
#include "models/gamepad_model.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

Gamepad sticks(int lsX, int lsY, int rsX = 0, int rsY = 0) {
    Gamepad g;
    g.lsX = lsX;
    g.lsY = lsY;
    g.rsX = rsX;
    g.rsY = rsY;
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
    ManualStickClock* clock = nullptr;
    std::unique_ptr<StickCheckProvider> holder;

    void make() {
        clock = new ManualStickClock;
        holder = std::make_unique<StickCheckProvider>(&feed, clock);
        clock->setParent(holder.get());
    }

private slots:
    void init() {
        send(feed, {sticks(0, 0)});
        make();
    }
    void cleanup() { holder.reset(); }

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
