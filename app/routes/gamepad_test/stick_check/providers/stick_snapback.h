#pragma once

#include "routes/gamepad_test/stick_check/models/snapback.h"

#include <QObject>

// The snapback measurement of one stick (stick::SnapbackWatch) with what the page shows and asks
// for. Its stick feeds it every report and lets it notify at most once per frame (publish()); the
// holder's clock closes it when its time is up (closeIfDue(), wakeAtMs()).
class StickSnapback : public QObject {
    Q_OBJECT
    // 0 not begun, 1 running, 2 done.
    Q_PROPERTY(int state READ state NOTIFY changed)
    // While running: 1 push the stick to the edge, 2 held there (let go now), 3 let go (settling).
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    // The last release was guided back by hand: asked for again.
    Q_PROPERTY(bool retry READ retry NOTIFY changed)
    // Once done: the overshoot in % of full scale, the settle time (ms; -1 when it did not settle
    // within the watch's time), whether a game saw input the other way and for how long (ms), and
    // the direction held (degrees, anticlockwise from the right).
    Q_PROPERTY(double overshoot READ overshoot NOTIFY changed)
    Q_PROPERTY(int settleMs READ settleMs NOTIFY changed)
    Q_PROPERTY(bool oppositeInput READ oppositeInput NOTIFY changed)
    Q_PROPERTY(int oppositeMs READ oppositeMs NOTIFY changed)
    Q_PROPERTY(double heldDegrees READ heldDegrees NOTIFY changed)
    Q_PROPERTY(int settleTimeoutMs READ settleTimeoutMs CONSTANT)

public:
    explicit StickSnapback(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] int state() const { return watch_.done() ? 2 : watch_.running() ? 1 : 0; }
    [[nodiscard]] int phase() const;
    [[nodiscard]] bool retry() const { return watch_.retryGuided(); }
    [[nodiscard]] double overshoot() const { return figures().overshootPercent; }
    [[nodiscard]] int settleMs() const { return static_cast<int>(figures().settleMs); }
    [[nodiscard]] bool oppositeInput() const { return figures().oppositeInput; }
    [[nodiscard]] int oppositeMs() const { return static_cast<int>(figures().oppositeMs); }
    [[nodiscard]] double heldDegrees() const { return figures().heldDegrees; }
    [[nodiscard]] static int settleTimeoutMs() { return static_cast<int>(stick::kSettleTimeoutMs); }
    [[nodiscard]] const stick::SnapbackWatch& watch() const { return watch_; }

    // The stick's side: a report, Begin (with the position held then), Reset, the clock, a stored
    // run.
    void take(qint64 nowMs, stick::Position p);
    void begin(qint64 nowMs, stick::Position held);
    void reset();
    // True when the time that was up ended the measurement or asked for it again.
    bool closeIfDue(qint64 nowMs);
    // When the clock should call closeIfDue; -1 when nothing is due.
    [[nodiscard]] qint64 wakeAtMs() const { return watch_.wakeAtMs(); }
    void showStored(const stick::SnapbackWatch& watch);
    void publish();
    [[nodiscard]] bool dirty() const { return dirty_; }

signals:
    void changed();

private:
    [[nodiscard]] stick::SnapbackFigures figures() const { return watch_.figures().value_or(stick::SnapbackFigures{}); }
    void ended();

    stick::SnapbackWatch watch_;
    bool dirty_ = false;
};
