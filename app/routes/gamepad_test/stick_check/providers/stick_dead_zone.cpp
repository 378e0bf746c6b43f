#include "stick_dead_zone.h"

#include "common/console.h"

#include <algorithm>

namespace {

const char* const kDirectionNames[stick::kPushDirections] = {"right", "up-right",  "up",   "up-left",
                                                             "left",  "down-left", "down", "down-right"};

const char* shapeName(stick::DeadZoneShape shape) {
    switch (shape) {
    case stick::DeadZoneShape::none:
        return "none";
    case stick::DeadZoneShape::round:
        return "round";
    case stick::DeadZoneShape::square:
        return "square";
    case stick::DeadZoneShape::unknown:
        break;
    }
    return "unknown";
}

} // namespace

int StickDeadZone::state() const {
    return sweep_.done() ? 2 : sweep_.running() ? 1 : 0;
}

int StickDeadZone::phase() const {
    switch (sweep_.phase()) {
    case stick::DeadZoneSweep::Phase::waitingForRest:
        return 1;
    case stick::DeadZoneSweep::Phase::ready:
        return 2;
    case stick::DeadZoneSweep::Phase::pushing:
        return 3;
    case stick::DeadZoneSweep::Phase::idle:
    case stick::DeadZoneSweep::Phase::done:
        break;
    }
    return 0;
}

int StickDeadZone::retry() const {
    if (!sweep_.retry())
        return 0;
    switch (*sweep_.retry()) {
    case stick::PushOutcome::tooFast:
        return 1;
    case stick::PushOutcome::wrongDirection:
        return 2;
    case stick::PushOutcome::notToEdge:
        return 3;
    case stick::PushOutcome::measured:
        break;
    }
    return 0;
}

int StickDeadZone::shape() const {
    if (!sweep_.done())
        return 0;
    switch (sweep_.shape().shape) {
    case stick::DeadZoneShape::none:
        return 1;
    case stick::DeadZoneShape::round:
        return 2;
    case stick::DeadZoneShape::square:
        return 3;
    case stick::DeadZoneShape::unknown:
        break;
    }
    return 0;
}

QVariantList StickDeadZone::pushes() const {
    QVariantList list;
    for (int d = 0; d < stick::kPushDirections; ++d) {
        const auto& push = sweep_.push(d);
        QVariantMap row{{QStringLiteral("direction"), d}, {QStringLiteral("measured"), push.has_value()}};
        if (push) {
            row[QStringLiteral("deadZone")] = push->deadZone * 100.0;
            row[QStringLiteral("deadZoneRaw")] = push->deadZoneRaw;
            row[QStringLiteral("restsAtZero")] = push->restsAtZero;
            row[QStringLiteral("firstStep")] = push->firstStep * 100.0;
            row[QStringLiteral("ratio")] = push->stepRatio;
            row[QStringLiteral("jump")] = push->jump;
            row[QStringLiteral("saturated")] = push->saturatedShare * 100.0;
            row[QStringLiteral("leaveX")] = push->leave.x;
            row[QStringLiteral("leaveY")] = push->leave.y;
        }
        list << row;
    }
    return list;
}

void StickDeadZone::take(qint64 nowMs, int rawX, int rawY) {
    if (!sweep_.running())
        return;
    updateProgress(rawX, rawY);
    dirty_ = true;
    const int direction = sweep_.currentDirection();
    if (!sweep_.add({nowMs, rawX, rawY}))
        return;
    emit pushesChanged();
    if (const auto retry = sweep_.retry()) {
        consoleLine(QStringLiteral("Stick check: %1 stick push %2 asked for again: %3 (out to %4 %, furthest at %5°)")
                        .arg(parent() ? parent()->objectName() : QString())
                        .arg(QLatin1String(kDirectionNames[direction]))
                        .arg(*retry == stick::PushOutcome::tooFast          ? QStringLiteral("too fast")
                             : *retry == stick::PushOutcome::wrongDirection ? QStringLiteral("another direction")
                                                                            : QStringLiteral("not to the edge"))
                        .arg(sweep_.lastPush().peak * 100.0, 0, 'f', 1)
                        .arg(sweep_.lastPush().peakDegrees, 0, 'f', 0));
        return;
    }
    if (!sweep_.done())
        return;
    // One line for the whole sweep: the dead zone where the output leaves 0, the first step over
    // the median step, the share at full scale, by direction, and the shape.
    QStringList parts;
    for (int d : stick::kPushOrder) {
        const stick::PushFigures& f = *sweep_.push(d);
        parts << QStringLiteral("%1 %2 % (%3), step x%4, full scale %5 %")
                     .arg(QLatin1String(kDirectionNames[d]))
                     .arg(f.deadZone * 100.0, 0, 'f', 1)
                     .arg(f.deadZoneRaw)
                     .arg(f.stepRatio, 0, 'f', 1)
                     .arg(f.saturatedShare * 100.0, 0, 'f', 1);
    }
    const stick::ShapeFigures shape = sweep_.shape();
    consoleLine(QStringLiteral("Stick check: %1 stick dead zone: %2; shape %3 (%4)")
                    .arg(parent() ? parent()->objectName() : QString())
                    .arg(parts.join(QStringLiteral("; ")))
                    .arg(QLatin1String(shapeName(shape.shape)))
                    .arg(shape.ratio, 0, 'f', 2));
}

void StickDeadZone::updateProgress(int rawX, int rawY) {
    const int d = sweep_.currentDirection();
    progress_ = d < 0 ? 0.0 : std::clamp(stick::componentAlong(d, stick::fromRaw(rawX, rawY)), 0.0, 1.0);
}

void StickDeadZone::begin(qint64 nowMs, int rawX, int rawY) {
    if (sweep_.running() || sweep_.done())
        return;
    sweep_.begin();
    // The position held at Begin is the first report: a stick at rest is ready at once.
    sweep_.add({nowMs, rawX, rawY});
    updateProgress(rawX, rawY);
    dirty_ = true;
    emit pushesChanged();
}

void StickDeadZone::reset() {
    sweep_.reset();
    progress_ = 0;
    dirty_ = true;
    emit pushesChanged();
}

void StickDeadZone::showStored(const stick::DeadZoneSweep& sweep) {
    sweep_ = sweep;
    progress_ = 0;
    dirty_ = true;
    emit pushesChanged();
    publish();
}

void StickDeadZone::publish() {
    if (!dirty_)
        return;
    dirty_ = false;
    emit changed();
}
