#include "stick_check_provider.h"

#include <algorithm>

StickCheckProvider::StickCheckProvider(PadUnderTest* pad, StickClock* clock, QObject* parent)
    : QObject(parent), clock_(clock ? clock : new SteadyStickClock(this)) {
    // The names the console lines of finished measurements use.
    left_.setObjectName(QStringLiteral("left"));
    right_.setObjectName(QStringLiteral("right"));
    leftTrigger_.setObjectName(QStringLiteral("left"));
    rightTrigger_.setObjectName(QStringLiteral("right"));
    connect(clock_, &StickClock::woke, this, &StickCheckProvider::wake);
    if (pad)
        setPad(pad);
}

StickCheckProvider::~StickCheckProvider() {
    dispose();
}

void StickCheckProvider::setPad(PadUnderTest* pad) {
    if (pad_ == pad)
        return;
    if (pad_) {
        pad_->release(this);
        disconnect(pad_, nullptr, this, nullptr);
    }
    pad_ = pad;
    if (pad_) {
        connect(pad_, &PadUnderTest::padChanged, this, &StickCheckProvider::padChanged);
        connect(pad_, &PadUnderTest::valuesChanged, this, &StickCheckProvider::takeValues);
        updateTriggers();
        takeValues();
    }
    // What the new pad has is told at once.
    changedNow();
    emit padSet();
}

void StickCheckProvider::takeValues() {
    if (!pad_)
        return;
    const PadState& values = pad_->state();
    const qint64 now = clock_->nowMs();
    // When the pad made this report: the dead zones' and snapback's times, the drift's weights.
    const qint64 at = times_.place(now, pad_->eventMs());
    const int finishedBefore = finished();
    // A window whose time ran out before this report closes without it.
    const bool closed = left_.closeCentreIfDue(at) | right_.closeCentreIfDue(at);
    const bool moved = left_.take(at, values.lsX, values.lsY) | right_.take(at, values.rsX, values.rsY);
    leftTrigger_.take(values.leftTrigger);
    rightTrigger_.take(values.rightTrigger);
    // A snapback let go, or ended, wants its own wake-up.
    scheduleWake();
    // A report that ends a measurement is told at once, as the end its time brings is.
    if (finished() != finishedBefore)
        changedNow();
    else if (closed || moved || leftTrigger_.dirty() || rightTrigger_.dirty())
        changed();
    updateHold();
}

// The pad under test went, came back, or is another pad now.
void StickCheckProvider::padChanged() {
    times_.reset();
    const bool present = pad_->present();
    const bool samePad = present && pad_->instanceId() == measuredInstance_;
    updateTriggers();
    if (running() && !samePad) {
        abandonRunning();
        scheduleWake();
        updateHold();
        changedNow();
        emit abandoned(!present);
    }
    // Figures of another pad go once the pad under test is a different one.
    if (present && measuredInstance_ >= 0 && pad_->instanceId() != measuredInstance_) {
        for (StickCheckStick* s : {&left_, &right_}) {
            s->resetCentre();
            s->resetRange();
            s->resetDeadZone();
            s->resetSnapback();
            s->clearTrace();
        }
        leftTrigger_.reset();
        rightTrigger_.reset();
        measuredInstance_ = -1;
        scheduleWake();
        changedNow();
    }
}

bool StickCheckProvider::canBegin() {
    if (!pad_ || !pad_->present()) {
        emit needsPad();
        return false;
    }
    measuredInstance_ = pad_->instanceId();
    return true;
}

bool StickCheckProvider::running() const {
    for (const StickCheckStick* s : {&left_, &right_})
        if (s->centreState() == 1 || s->rangeState() == 1 || s->deadZone()->state() == 1 || s->snapback()->state() == 1)
            return true;
    return leftTrigger_.state() == 1 || rightTrigger_.state() == 1;
}

int StickCheckProvider::finished() const {
    int count = 0;
    for (const StickCheckStick* s : {&left_, &right_})
        count += (s->centreState() == 2) + (s->rangeState() == 2) + (s->deadZone()->state() == 2) +
                 (s->snapback()->state() == 2);
    return count + (leftTrigger_.state() == 2) + (rightTrigger_.state() == 2);
}

void StickCheckProvider::abandonRunning() {
    for (StickCheckStick* s : {&left_, &right_}) {
        if (s->centreState() == 1)
            s->resetCentre();
        if (s->rangeState() == 1)
            s->resetRange();
        if (s->deadZone()->state() == 1)
            s->resetDeadZone();
        if (s->snapback()->state() == 1)
            s->resetSnapback();
    }
    for (StickCheckTrigger* t : {&leftTrigger_, &rightTrigger_})
        if (t->state() == 1)
            t->reset();
}

// Which triggers the pad has: those SDL maps on a mapped pad, axes 4 and 5 of another device.
void StickCheckProvider::updateTriggers() {
    const PadState& p = pad_ ? pad_->state() : PadState{};
    const bool known = pad_ && !p.identity.isEmpty();
    leftTrigger_.setHas(known && (p.mapped ? (p.axisMask >> 4) & 1U : p.rawAxes > 4));
    rightTrigger_.setHas(known && (p.mapped ? (p.axisMask >> 5) & 1U : p.rawAxes > 5));
}

// The pad is held while a measurement runs, and only then.
void StickCheckProvider::updateHold() {
    if (!pad_)
        return;
    if (running())
        pad_->hold(this);
    else
        pad_->release(this);
}

StickCheckStick* StickCheckProvider::stickAt(int stick) {
    return stick == 0 ? &left_ : stick == 1 ? &right_ : nullptr;
}

StickCheckTrigger* StickCheckProvider::triggerAt(int trigger) {
    return trigger == 0 ? &leftTrigger_ : trigger == 1 ? &rightTrigger_ : nullptr;
}

void StickCheckProvider::beginDeadZone(int stick) {
    StickCheckStick* s = stickAt(stick);
    if (!s || s->deadZone()->state() != 0 || !canBegin())
        return;
    s->beginDeadZone(clock_->nowMs());
    updateHold();
    changedNow();
}

void StickCheckProvider::resetDeadZone(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetDeadZone();
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::beginSnapback(int stick) {
    StickCheckStick* s = stickAt(stick);
    if (!s || s->snapback()->state() != 0 || !canBegin())
        return;
    s->beginSnapback(clock_->nowMs());
    scheduleWake();
    updateHold();
    changedNow();
}

void StickCheckProvider::resetSnapback(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetSnapback();
        scheduleWake();
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::beginTrigger(int trigger) {
    StickCheckTrigger* t = triggerAt(trigger);
    if (!t || !t->has() || t->state() != 0 || !canBegin())
        return;
    t->begin();
    updateHold();
    changedNow();
}

void StickCheckProvider::resetTrigger(int trigger) {
    if (StickCheckTrigger* t = triggerAt(trigger)) {
        t->reset();
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::beginCentre(int stick) {
    StickCheckStick* s = stickAt(stick);
    // canBegin() comes last because it acts as well as tests: it emits needsPad or records the
    // measured instance, which a refused start must not do. A measurement that is running or
    // finished has to be reset before it can begin again.
    if (!s || s->centreState() != 0 || !canBegin())
        return;
    s->beginCentre(clock_->nowMs());
    scheduleWake();
    updateHold();
    changedNow();
}

void StickCheckProvider::resetCentre(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetCentre();
        scheduleWake();
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::beginRange(int stick) {
    StickCheckStick* s = stickAt(stick);
    if (!s || s->rangeState() != 0 || !canBegin())
        return;
    s->beginRange();
    // No wake-up is needed here, unlike for the centre: positions drive a range sweep, not time.
    updateHold();
    changedNow();
}

void StickCheckProvider::resetRange(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetRange();
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::publish() {
    pending_ = false;
    left_.publish();
    right_.publish();
    leftTrigger_.publish();
    rightTrigger_.publish();
}

void StickCheckProvider::changed() {
    if (pending_)
        return;
    pending_ = true;
    emit pending();
}

// A change the user is waiting for: the figures notify at once, and the views still get their frame.
void StickCheckProvider::changedNow() {
    changed();
    publish();
}

// One wake-up for the earliest that is due: a running centre window's end, a snapback's deadline.
void StickCheckProvider::scheduleWake() {
    qint64 earliest = -1;
    for (const qint64 at :
         {left_.centreEndMs(), right_.centreEndMs(), left_.snapback()->wakeAtMs(), right_.snapback()->wakeAtMs()})
        if (at >= 0 && (earliest < 0 || at < earliest))
            earliest = at;
    // Reports come a thousand times a second; the clock is asked again only when the time changed.
    if (earliest == scheduledWake_)
        return;
    scheduledWake_ = earliest;
    if (earliest < 0)
        clock_->cancelWake();
    else
        clock_->wakeAt(earliest);
}

void StickCheckProvider::wake() {
    scheduledWake_ = -1;
    const qint64 now = clock_->nowMs();
    const bool closed = left_.closeCentreIfDue(now) | right_.closeCentreIfDue(now) | left_.snapback()->closeIfDue(now) |
                        right_.snapback()->closeIfDue(now);
    scheduleWake();
    if (closed) {
        updateHold();
        changedNow();
    }
}

void StickCheckProvider::dispose() {
    if (pad_) {
        pad_->release(this);
        disconnect(pad_, nullptr, this, nullptr);
    }
    pad_ = nullptr;
    if (clock_)
        clock_->cancelWake();
    scheduledWake_ = -1;
}
