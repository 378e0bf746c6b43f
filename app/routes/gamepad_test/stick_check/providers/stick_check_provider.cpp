/*
 * Runs the centre and range measurements of two sticks on one pad. Pad reports enter through
 * takeValues() and timed ends through wake(); both close centre windows that are due, so a window
 * ends even if the stick sends nothing more. After a start, reset or end, updateHold() matches the
 * pad's hold to running(). Changes from reports are gathered behind one pending() signal until
 * publish() runs, while starts, resets and timed ends publish at once.
 */
#include "stick_check_provider.h"

#include <algorithm>

StickCheckProvider::StickCheckProvider(PadUnderTest* pad, StickClock* clock, QObject* parent)
    : QObject(parent), clock_(clock ? clock : new SteadyStickClock(this)) {
    // The names the console lines of finished measurements use.
    left_.setObjectName(QStringLiteral("left"));
    right_.setObjectName(QStringLiteral("right"));
    connect(clock_, &StickClock::woke, this, &StickCheckProvider::wake);
    if (pad)
        setPad(pad);
}

StickCheckProvider::~StickCheckProvider() {
    dispose();
}

// The old pad is released before it is let go, so no hold of this object stays on it. The new
// pad's present values are taken at once, since a stick held still may report nothing.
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
        takeValues();
    }
    emit padSet();
}

void StickCheckProvider::takeValues() {
    if (!pad_)
        return;
    const PadState& values = pad_->state();
    const qint64 now = clock_->nowMs();
    // A window whose time ran out before this report closes without it.
    const bool closed = left_.closeCentreIfDue(now) | right_.closeCentreIfDue(now);
    // The single | is deliberate: || would skip the right stick whenever the left one returned
    // true, and its report would be lost.
    const bool moved = left_.take(now, values.lsX, values.lsY) | right_.take(now, values.rsX, values.rsY);
    if (closed)
        scheduleWake();
    if (closed || moved)
        changed();
    updateHold();
}

// The pad under test went, came back, or is another pad now.
void StickCheckProvider::padChanged() {
    const bool present = pad_->present();
    const bool samePad = present && pad_->instanceId() == measuredInstance_;
    // State 1 is a running measurement. Only those are dropped here; finished figures stay while
    // the pad is gone, and survive if the same instance returns.
    if (running() && !samePad) {
        for (StickCheckStick* s : {&left_, &right_}) {
            if (s->centreState() == 1)
                s->resetCentre();
            if (s->rangeState() == 1)
                s->resetRange();
        }
        scheduleWake();
        updateHold();
        changedNow();
        // True when the pad is gone, false when another pad has taken its place.
        emit abandoned(!present);
    }
    // Figures of another pad go once the pad under test is a different one.
    if (present && measuredInstance_ >= 0 && pad_->instanceId() != measuredInstance_) {
        for (StickCheckStick* s : {&left_, &right_}) {
            s->resetCentre();
            s->resetRange();
            s->clearTrace();
        }
        // -1 means that no pad owns the figures, so further pad changes clear nothing until
        // canBegin() records an instance again.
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
    return left_.centreState() == 1 || right_.centreState() == 1 || left_.rangeState() == 1 ||
           right_.rangeState() == 1;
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
    // Cleared before the sticks notify, so a change made in response can raise pending() again.
    pending_ = false;
    left_.publish();
    right_.publish();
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

// One wake-up for the earliest running window.
void StickCheckProvider::scheduleWake() {
    const qint64 l = left_.centreEndMs();
    const qint64 r = right_.centreEndMs();
    // A negative end means that no window is running. With ends at 5000 and 4200 the wake-up is
    // set for 4200; with -1 and 5000, for 5000.
    if (l < 0 && r < 0)
        clock_->cancelWake();
    else
        clock_->wakeAt(l < 0 ? r : r < 0 ? l : std::min(l, r));
}

void StickCheckProvider::wake() {
    const qint64 now = clock_->nowMs();
    const bool closed = left_.closeCentreIfDue(now) | right_.closeCentreIfDue(now);
    // Set again even if nothing closed: after an early wake-up, or with the other stick's window
    // still open, an end is still to come.
    scheduleWake();
    if (closed) {
        updateHold();
        changedNow();
    }
}

// Safe to repeat, as the destructor does after an explicit call: the pad is null by then, which
// also makes later starts and reports return early.
void StickCheckProvider::dispose() {
    if (pad_) {
        pad_->release(this);
        disconnect(pad_, nullptr, this, nullptr);
    }
    pad_ = nullptr;
    if (clock_)
        clock_->cancelWake();
}
