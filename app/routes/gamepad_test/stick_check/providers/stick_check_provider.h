#pragma once

#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "routes/gamepad_test/stick_check/providers/stick_clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

// State of the stick check page: both sticks of the controller moved last, as the snapshot feed
// reports them, each with its centre and range measurement. Created with the page, it starts from
// the latest snapshot (a stick held still sends nothing more) and stops listening when disposed.
//
// Snapshots may come a thousand times a second; the holder takes each one in (figures, trace) but
// tells its observers at most once per frame: every change only marks a stick, pending() asks the
// views for a frame, and publish(), which the views run once per frame, lets the changed sticks
// notify. Begin, Reset and the end of a centre window publish at once.
class StickCheckProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(StickCheckStick* left READ left CONSTANT)
    Q_PROPERTY(StickCheckStick* right READ right CONSTANT)
public:
    // Without a feed the holder waits for listen(); without a clock it uses the steady clock. A clock
    // given here must outlive the holder.
    explicit StickCheckProvider(SnapshotFeed* feed = nullptr, StickClock* clock = nullptr, QObject* parent = nullptr);
    ~StickCheckProvider() override;

    [[nodiscard]] StickCheckStick* left() { return &left_; }
    [[nodiscard]] StickCheckStick* right() { return &right_; }
    [[nodiscard]] qint64 nowMs() const { return clock_->nowMs(); }

    // Starts from the feed's latest snapshot and takes every later one; replaces an earlier feed.
    void listen(SnapshotFeed* feed);

    // `stick` 0 is the left stick, 1 the right one.
    Q_INVOKABLE void beginCentre(int stick);
    Q_INVOKABLE void resetCentre(int stick);
    Q_INVOKABLE void beginRange(int stick);
    Q_INVOKABLE void resetRange(int stick);

    // Lets every stick that changed since the last call notify its observers.
    Q_INVOKABLE void publish();

    // Stops listening to the feed. Idempotent.
    Q_INVOKABLE void dispose();

signals:
    // Something changed since the last publish(): once per change from "all told" to "not told".
    void pending();

private:
    void take(const QVariant& message);
    StickCheckStick* stickAt(int stick);
    void changed();
    void changedNow();
    void scheduleWake();
    void wake();

    // Children of the holder, so that QML never takes them for its own.
    StickCheckStick left_{this};
    StickCheckStick right_{this};
    QPointer<StickClock> clock_;
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
    bool pending_ = false;
};
