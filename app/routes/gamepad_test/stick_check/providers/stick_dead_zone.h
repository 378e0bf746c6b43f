#pragma once

#include "routes/gamepad_test/stick_check/models/dead_zone.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The dead-zone measurement of one stick: the guided sequence of slow pushes (stick::DeadZoneSweep)
// with what the page shows and asks for. Its stick feeds it every report and lets it notify at
// most once per frame (publish()); a push that ends notifies its table at once (pushesChanged).
class StickDeadZone : public QObject {
    Q_OBJECT
    // 0 not begun, 1 running, 2 done.
    Q_PROPERTY(int state READ state NOTIFY changed)
    // While running: 1 let go of the stick first, 2 push now (the stick at rest), 3 pushing.
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    // Pushes counted, of stepCount.
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    // The direction asked for now (0 right, then every 45° anticlockwise), -1 when none is.
    Q_PROPERTY(int direction READ direction NOTIFY changed)
    // Why the last push was asked for again: 0 it was not, 1 too fast, 2 another direction, 3 not to
    // the edge.
    Q_PROPERTY(int retry READ retry NOTIFY changed)
    // How far the stick is out along the direction asked for, 0..1: the guide follows it.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // Once done: 1 no dead zone, 2 round, 3 square (0 before), and the diagonal over axis ratio.
    Q_PROPERTY(int shape READ shape NOTIFY changed)
    Q_PROPERTY(double shapeRatio READ shapeRatio NOTIFY changed)
    // One map a direction, in direction order: direction, measured, deadZone and firstStep (% of
    // full scale), deadZoneRaw, restsAtZero, ratio (first step over the median step), jump,
    // saturated (% of the push's time at full scale), leaveX and leaveY (normalised).
    Q_PROPERTY(QVariantList pushes READ pushes NOTIFY pushesChanged)

public:
    explicit StickDeadZone(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] int state() const;
    [[nodiscard]] int phase() const;
    [[nodiscard]] int step() const { return sweep_.step(); }
    [[nodiscard]] static int stepCount() { return stick::kPushDirections; }
    [[nodiscard]] int direction() const { return sweep_.currentDirection(); }
    [[nodiscard]] int retry() const;
    [[nodiscard]] double progress() const { return progress_; }
    [[nodiscard]] int shape() const;
    [[nodiscard]] double shapeRatio() const { return sweep_.done() ? sweep_.shape().ratio : 0.0; }
    [[nodiscard]] QVariantList pushes() const;
    [[nodiscard]] const stick::DeadZoneSweep& sweep() const { return sweep_; }

    // The stick's side: a report, Begin (with the position held then), Reset, a stored run.
    void take(qint64 nowMs, int rawX, int rawY);
    void begin(qint64 nowMs, int rawX, int rawY);
    void reset();
    void showStored(const stick::DeadZoneSweep& sweep);
    void publish();
    [[nodiscard]] bool dirty() const { return dirty_; }

signals:
    void changed();
    void pushesChanged();

private:
    void updateProgress(int rawX, int rawY);

    stick::DeadZoneSweep sweep_;
    double progress_ = 0;
    bool dirty_ = false;
};
