#pragma once

#include "input/message_channel.h"
#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

// State of the rumble page: both trigger values of the pad under test, and the link to the input
// worker that chooses which motors the triggers drive and which pad rumbles: the pad under test
// only (none while it is gone). Created with the page, it asks for the handle motors at once;
// disposed with the page, it switches the rumble off.
class RumbleProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int leftTrigger READ leftTrigger NOTIFY triggersChanged)
    Q_PROPERTY(int rightTrigger READ rightTrigger NOTIFY triggersChanged)
    // Fractions of full travel for the two bars (0 outside 0..1).
    Q_PROPERTY(double leftValue READ leftValue NOTIFY triggersChanged)
    Q_PROPERTY(double rightValue READ rightValue NOTIFY triggersChanged)
    Q_PROPERTY(QString leftLabel READ leftLabel NOTIFY triggersChanged)
    Q_PROPERTY(QString rightLabel READ rightLabel NOTIFY triggersChanged)
public:
    // `channel` may still be invalid when the page opens before the worker has announced it: the
    // chosen mode and the pad are then sent as soon as the channel comes along the feed.
    RumbleProvider(SnapshotFeed* feed, CommandSender channel, PadUnderTest* pad, QObject* parent = nullptr);
    ~RumbleProvider() override;

    [[nodiscard]] int leftTrigger() const { return leftTrigger_; }
    [[nodiscard]] int rightTrigger() const { return rightTrigger_; }
    [[nodiscard]] double leftValue() const;
    [[nodiscard]] double rightValue() const;
    [[nodiscard]] QString leftLabel() const;
    [[nodiscard]] QString rightLabel() const;

    // Tells the observers, then sends the motor choice to the input worker.
    // `type` is a RumbleType value: 0 none, 1 handle motors, 2 trigger motors.
    Q_INVOKABLE void controlRumble(int type);
    void controlRumble(RumbleType type) { controlRumble(static_cast<int>(type)); }

    // Stops listening, switches the rumble off and drops the observers. Idempotent.
    Q_INVOKABLE void dispose();

signals:
    void triggersChanged();
    // A motor choice was made (before it is sent to the worker).
    void rumbleControlled(int type);

private:
    void take(const QVariant& message);
    void takeTriggers();
    void send(RumbleType type);
    void sendTarget();

    int leftTrigger_ = 0;
    int rightTrigger_ = 0;
    CommandSender channel_;
    QPointer<PadUnderTest> pad_;
    std::optional<RumbleType> unsent_;
    std::optional<RumbleTarget> sentTarget_;
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
    bool disposed_ = false;
};
