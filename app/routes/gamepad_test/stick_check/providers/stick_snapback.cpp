#include "stick_snapback.h"

#include "common/console.h"

int StickSnapback::phase() const {
    switch (watch_.phase()) {
    case stick::SnapbackWatch::Phase::waitingForHold:
        return 1;
    case stick::SnapbackWatch::Phase::held:
        return 2;
    case stick::SnapbackWatch::Phase::released:
        return 3;
    case stick::SnapbackWatch::Phase::idle:
    case stick::SnapbackWatch::Phase::done:
        break;
    }
    return 0;
}

void StickSnapback::take(qint64 nowMs, stick::Position p) {
    if (!watch_.running())
        return;
    const int before = phase();
    if (watch_.add(nowMs, p))
        ended();
    if (phase() != before)
        dirty_ = true;
}

void StickSnapback::begin(qint64 nowMs, stick::Position held) {
    if (watch_.running() || watch_.done())
        return;
    watch_.begin();
    // A stick already held at the edge when Begin is pressed counts as held.
    watch_.add(nowMs, held);
    dirty_ = true;
}

void StickSnapback::reset() {
    watch_.reset();
    dirty_ = true;
}

bool StickSnapback::closeIfDue(qint64 nowMs) {
    if (!watch_.closeIfDue(nowMs))
        return false;
    ended();
    return true;
}

void StickSnapback::ended() {
    dirty_ = true;
    if (!watch_.done())
        return;
    const stick::SnapbackFigures f = figures();
    consoleLine(
        QStringLiteral("Stick check: %1 stick snapback: overshoot %2 %, %3, opposite input %4 ms, held at %5°")
            .arg(parent() ? parent()->objectName() : QString())
            .arg(f.overshootPercent, 0, 'f', 1)
            .arg(f.settleMs >= 0 ? QStringLiteral("settled in %1 ms").arg(f.settleMs) : QStringLiteral("not settled"))
            .arg(f.oppositeInput ? f.oppositeMs : 0)
            .arg(f.heldDegrees, 0, 'f', 0));
}

void StickSnapback::showStored(const stick::SnapbackWatch& watch) {
    watch_ = watch;
    dirty_ = true;
    publish();
}

void StickSnapback::publish() {
    if (!dirty_)
        return;
    dirty_ = false;
    emit changed();
}
