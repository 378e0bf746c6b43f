#pragma once

#include "providers/pad_under_test.h"
#include "routes/gamepad_test/stick_check/models/report_times.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_trigger.h"
#include "routes/gamepad_test/stick_check/providers/stick_clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

// State of the stick check page: both sticks of the pad under test, each with its centre, range,
// dead-zone and snapback measurement, and both triggers with their resolution. Created with the page, it starts from
// the pad's present values (a stick held still sends nothing more) and stops listening when disposed. Values of any
// other pad never reach it.
//
// A measurement needs the pad under test: without one Begin is refused (needsPad()). While a
// measurement runs the holder holds the pad, so that moving another pad does not take it away; if
// the pad is unplugged or the user picks another, every unfinished measurement is abandoned, with
// no figures and no verdict (abandoned()). Finished figures stay until the pad under test becomes
// another pad.
//
// Snapshots may come a thousand times a second; the holder takes each one in (figures, trace) but
// tells its observers at most once per frame: every change only marks a stick, pending() asks the
// views for a frame, and publish(), which the views run once per frame, lets the changed sticks
// notify. Begin, Reset and the end of a measurement, by a report or by its time, publish at once.
class StickCheckProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(StickCheckStick* left READ left CONSTANT)
    Q_PROPERTY(StickCheckStick* right READ right CONSTANT)
    Q_PROPERTY(StickCheckTrigger* leftTrigger READ leftTrigger CONSTANT)
    Q_PROPERTY(StickCheckTrigger* rightTrigger READ rightTrigger CONSTANT)
    // The pad whose sticks these are; null until set.
    Q_PROPERTY(PadUnderTest* pad READ pad NOTIFY padSet)
public:
    // Without a pad the holder waits for setPad(); without a clock it uses the steady clock. A clock
    // given here must outlive the holder.
    explicit StickCheckProvider(PadUnderTest* pad = nullptr, StickClock* clock = nullptr, QObject* parent = nullptr);
    ~StickCheckProvider() override;

    [[nodiscard]] StickCheckStick* left() { return &left_; }
    [[nodiscard]] StickCheckStick* right() { return &right_; }
    [[nodiscard]] StickCheckTrigger* leftTrigger() { return &leftTrigger_; }
    [[nodiscard]] StickCheckTrigger* rightTrigger() { return &rightTrigger_; }
    [[nodiscard]] qint64 nowMs() const { return clock_->nowMs(); }

    [[nodiscard]] PadUnderTest* pad() const { return pad_; }
    // Starts from the pad's present values and takes every later change; replaces an earlier pad.
    void setPad(PadUnderTest* pad);

    // `stick` 0 is the left stick, 1 the right one. Begin is refused without a pad under test.
    Q_INVOKABLE void beginCentre(int stick);
    Q_INVOKABLE void resetCentre(int stick);
    Q_INVOKABLE void beginRange(int stick);
    Q_INVOKABLE void resetRange(int stick);
    Q_INVOKABLE void beginDeadZone(int stick);
    Q_INVOKABLE void resetDeadZone(int stick);
    Q_INVOKABLE void beginSnapback(int stick);
    Q_INVOKABLE void resetSnapback(int stick);
    // `trigger` 0 is the left trigger, 1 the right one.
    Q_INVOKABLE void beginTrigger(int trigger);
    Q_INVOKABLE void resetTrigger(int trigger);

    // Lets every stick that changed since the last call notify its observers.
    Q_INVOKABLE void publish();

    // Stops listening to the pad and lets it go. Idempotent.
    Q_INVOKABLE void dispose();

signals:
    // Something changed since the last publish(): once per change from "all told" to "not told".
    void pending();
    void padSet();
    // Begin was pressed without a pad under test: nothing was begun.
    void needsPad();
    // Unfinished measurements were dropped: the pad under test was unplugged (`unplugged`) or the
    // user picked another pad.
    void abandoned(bool unplugged);

private:
    void takeValues();
    void padChanged();
    [[nodiscard]] bool canBegin();
    [[nodiscard]] bool running() const;
    // How many measurements have finished (state 2).
    [[nodiscard]] int finished() const;
    void updateHold();
    StickCheckStick* stickAt(int stick);
    StickCheckTrigger* triggerAt(int trigger);
    void updateTriggers();
    void abandonRunning();
    void changed();
    void changedNow();
    void scheduleWake();
    void wake();

    // Children of the holder, so that QML never takes them for its own.
    StickCheckStick left_{this};
    StickCheckStick right_{this};
    StickCheckTrigger leftTrigger_{this};
    StickCheckTrigger rightTrigger_{this};
    QPointer<StickClock> clock_;
    QPointer<PadUnderTest> pad_;
    // The pad the figures are of (its instance id when they were begun); -1: none.
    int measuredInstance_ = -1;
    bool pending_ = false;
    // When each report was made (SDL's stamps on this clock): the timed figures go by it.
    ReportTimes times_;
    // The wake-up the clock was last asked for; -1: none.
    qint64 scheduledWake_ = -1;
};
