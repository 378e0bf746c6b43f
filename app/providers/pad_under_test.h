#pragma once

#include "models/gamepad_model.h"
#include "providers/snapshot_feed.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

// The pad that the tests use, one for the whole app: the pad the user picked in the controller
// list; until the user picks one, the pad moved last (at first, the first pad connected, so a
// single pad is simply it). Its values are that pad's alone, whichever pad sent a snapshot.
//
// The pad is followed by its SDL instance id. When it is unplugged it is gone: `present` turns
// false, `unplugged()` is emitted once, and identity and name stay, so the screens can say which
// pad went. It stays gone until the user picks another, another pad moves (while nothing is picked
// and nothing holds the pad), or it comes back (the same identity connected again).
//
// A measurement that must not change pads in its middle holds the pad: while held, movement of
// another pad does not take the pad under test away (a pick by the user still does).
class PadUnderTest : public QObject {
    Q_OBJECT
    // The sampler's name for the pad (padid::identityForIndex); "" while there is none at all.
    Q_PROPERTY(QString identity READ identity NOTIFY padChanged)
    Q_PROPERTY(QString name READ name NOTIFY padChanged)
    // SDL instance id of the pad while connected; -1 when there is none or it is gone.
    Q_PROPERTY(int instanceId READ instanceId NOTIFY padChanged)
    Q_PROPERTY(bool present READ present NOTIFY padChanged)
    // Its SDL device index (its slot in the controller list) when last seen; -1 for none.
    Q_PROPERTY(int slot READ slot NOTIFY padChanged)
    // There is a pad under test and it was unplugged.
    Q_PROPERTY(bool gone READ gone NOTIFY padChanged)
    // The user picked it in the controller list.
    Q_PROPERTY(bool picked READ picked NOTIFY padChanged)
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)
    // It has a gyro or an accelerometer that SDL reaches (the report rate can be timed at rest).
    Q_PROPERTY(bool hasSensor READ hasSensor NOTIFY padChanged)
    // It carries a motion sensor that SDL cannot reach (see PadState::sensorUnreachable).
    Q_PROPERTY(bool sensorUnreachable READ sensorUnreachable NOTIFY padChanged)
    // The live values of this pad only (raw, as in Gamepad).
    Q_PROPERTY(int lsX READ lsX NOTIFY valuesChanged)
    Q_PROPERTY(int lsY READ lsY NOTIFY valuesChanged)
    Q_PROPERTY(int rsX READ rsX NOTIFY valuesChanged)
    Q_PROPERTY(int rsY READ rsY NOTIFY valuesChanged)
    Q_PROPERTY(int leftTrigger READ leftTrigger NOTIFY valuesChanged)
    Q_PROPERTY(int rightTrigger READ rightTrigger NOTIFY valuesChanged)

public:
    // Starts from the feed's latest snapshot and takes every later one.
    explicit PadUnderTest(SnapshotFeed* feed, QObject* parent = nullptr);
    ~PadUnderTest() override;

    [[nodiscard]] QString identity() const { return pad_.identity; }
    [[nodiscard]] QString name() const { return pad_.name; }
    [[nodiscard]] int instanceId() const { return present_ ? pad_.instanceId : -1; }
    [[nodiscard]] bool present() const { return present_; }
    [[nodiscard]] int slot() const { return pad_.slot; }
    [[nodiscard]] bool gone() const { return !present_ && !pad_.identity.isEmpty(); }
    [[nodiscard]] bool picked() const { return picked_; }
    [[nodiscard]] bool held() const { return !holders_.isEmpty(); }
    [[nodiscard]] bool hasSensor() const { return pad_.mapped && (pad_.hasGyro || pad_.hasAccel); }
    [[nodiscard]] bool sensorUnreachable() const { return pad_.sensorUnreachable; }
    [[nodiscard]] int lsX() const { return pad_.lsX; }
    [[nodiscard]] int lsY() const { return pad_.lsY; }
    [[nodiscard]] int rsX() const { return pad_.rsX; }
    [[nodiscard]] int rsY() const { return pad_.rsY; }
    [[nodiscard]] int leftTrigger() const { return pad_.leftTrigger; }
    [[nodiscard]] int rightTrigger() const { return pad_.rightTrigger; }
    // The pad as last seen: its slot, ids, name and values.
    [[nodiscard]] const PadState& state() const { return pad_; }
    // SDL's time of the pad's latest axis event (ms of SDL_GetTicks, wrapping after 49 days): when
    // its values were reported, however late they reach this thread; 0 before its first.
    [[nodiscard]] quint32 eventMs() const { return eventMs_; }

    // The user's choice in the controller list: the connected pad with this instance id. Another
    // id is ignored.
    Q_INVOKABLE void pick(int instanceId);
    // Drops the user's pick: from the next movement on, the pad moved last is the pad under test.
    Q_INVOKABLE void follow();

    // `by` holds the pad until it releases it or is destroyed.
    Q_INVOKABLE void hold(QObject* by);
    Q_INVOKABLE void release(QObject* by);

    // Stops listening to the feed. Idempotent.
    void dispose();

signals:
    // Which pad, its name, identity, presence or the user's pick changed.
    void padChanged();
    // The pad under test was unplugged (emitted after padChanged).
    void unplugged();
    // The values of the pad under test changed (emitted after padChanged when both did).
    void valuesChanged();
    void heldChanged();

private:
    void take(const QVariant& message);
    void follow(const PadState& pad);
    void publish(const PadState& before, bool wasPresent, bool wasPicked, bool wentAway);

    PadState pad_;
    quint32 eventMs_ = 0;
    bool present_ = false;
    bool picked_ = false;
    // The pads of the latest snapshot, for the user's pick.
    QList<PadState> pads_;
    QSet<QObject*> holders_;
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
};
