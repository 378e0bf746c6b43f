#include "stick_check_provider.h"

#include "models/gamepad_model.h"

#include <algorithm>

StickCheckProvider::StickCheckProvider(SnapshotFeed* feed, StickClock* clock, QObject* parent)
    : QObject(parent), clock_(clock ? clock : new SteadyStickClock(this)) {
    // The names the console lines of finished measurements use.
    left_.setObjectName(QStringLiteral("left"));
    right_.setObjectName(QStringLiteral("right"));
    connect(clock_, &StickClock::woke, this, &StickCheckProvider::wake);
    if (feed)
        listen(feed);
}

StickCheckProvider::~StickCheckProvider() {
    dispose();
}

void StickCheckProvider::listen(SnapshotFeed* feed) {
    if (messages_)
        messages_->cancel();
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
}

void StickCheckProvider::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const Gamepad gamepad = message.value<Gamepad>();
    const qint64 now = clock_->nowMs();
    // A window whose time ran out before this report closes without it.
    const bool closed = left_.closeCentreIfDue(now) | right_.closeCentreIfDue(now);
    const bool moved = left_.take(now, gamepad.lsX, gamepad.lsY) | right_.take(now, gamepad.rsX, gamepad.rsY);
    if (closed)
        scheduleWake();
    if (closed || moved)
        changed();
}

StickCheckStick* StickCheckProvider::stickAt(int stick) {
    return stick == 0 ? &left_ : stick == 1 ? &right_ : nullptr;
}

void StickCheckProvider::beginCentre(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->beginCentre(clock_->nowMs());
        scheduleWake();
        changedNow();
    }
}

void StickCheckProvider::resetCentre(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetCentre();
        scheduleWake();
        changedNow();
    }
}

void StickCheckProvider::beginRange(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->beginRange();
        changedNow();
    }
}

void StickCheckProvider::resetRange(int stick) {
    if (StickCheckStick* s = stickAt(stick)) {
        s->resetRange();
        changedNow();
    }
}

void StickCheckProvider::publish() {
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
    if (l < 0 && r < 0)
        clock_->cancelWake();
    else
        clock_->wakeAt(l < 0 ? r : r < 0 ? l : std::min(l, r));
}

void StickCheckProvider::wake() {
    const qint64 now = clock_->nowMs();
    const bool closed = left_.closeCentreIfDue(now) | right_.closeCentreIfDue(now);
    scheduleWake();
    if (closed)
        changedNow();
}

void StickCheckProvider::dispose() {
    if (messages_)
        messages_->cancel();
    messages_.reset();
    if (clock_)
        clock_->cancelWake();
}
