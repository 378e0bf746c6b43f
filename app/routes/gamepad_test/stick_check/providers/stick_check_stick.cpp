#include "stick_check_stick.h"

#include "common/console.h"

namespace {
constexpr std::size_t kTraceCapacity = 2048;
}

StickCheckStick::StickCheckStick(QObject* parent) : QObject(parent) {
    trace_.reserve(kTraceCapacity);
}

int StickCheckStick::centreState() const {
    return centre_.running() ? 1 : centre_.done() ? 2 : 0;
}

int StickCheckStick::rangeState() const {
    return !rangeRunning_ ? 0 : range_.complete() ? 2 : 1;
}

bool StickCheckStick::take(qint64 nowMs, int rawX, int rawY) {
    if (rawX == rawX_ && rawY == rawY_)
        return false;
    rawX_ = rawX;
    rawY_ = rawY;
    position_ = stick::fromRaw(rawX, rawY);
    addTrace(nowMs, position_);
    centre_.add(nowMs, position_);
    deadZone_.take(nowMs, rawX, rawY);
    snapback_.take(nowMs, position_);
    if (rangeRunning_) {
        const bool wasComplete = range_.complete();
        range_.add(position_);
        if (!wasComplete && range_.complete())
            consoleLine(QStringLiteral("Stick check: %1 stick range complete, circularity error %2 %, %3 turns, "
                                       "48-bin circularity error %4 %, %5 sectors at full scale")
                            .arg(objectName())
                            .arg(range_.circularityErrorPercent(), 0, 'f', 1)
                            .arg(range_.turns(), 0, 'f', 1)
                            .arg(range_.circularity48Percent(), 0, 'f', 1)
                            .arg(range_.sectorsAtFullScale()));
    }
    dirty_ = true;
    return true;
}

void StickCheckStick::showStored(const std::optional<stick::CentreWindow>& centre,
                                 const std::optional<stick::RangeSweep>& range,
                                 const std::optional<stick::DeadZoneSweep>& deadZone,
                                 const std::optional<stick::SnapbackWatch>& snapback) {
    centre_ = centre.value_or(stick::CentreWindow{});
    range_ = range.value_or(stick::RangeSweep{});
    rangeRunning_ = range.has_value();
    deadZone_.showStored(deadZone.value_or(stick::DeadZoneSweep{}));
    snapback_.showStored(snapback.value_or(stick::SnapbackWatch{}));
    rawX_ = 0;
    rawY_ = 0;
    position_ = {};
    clearTrace();
    dirty_ = true;
    publish();
}

void StickCheckStick::beginCentre(qint64 nowMs) {
    if (centreState() != 0)
        return;
    centre_.begin(nowMs, position_);
    dirty_ = true;
}

void StickCheckStick::beginRange() {
    if (rangeRunning_)
        return;
    range_ = {};
    rangeRunning_ = true;
    // The position held at Begin is the first one: a stick already out at the edge counts.
    range_.add(position_);
    dirty_ = true;
}

void StickCheckStick::beginDeadZone(qint64 nowMs) {
    deadZone_.begin(nowMs, rawX_, rawY_);
}

void StickCheckStick::beginSnapback(qint64 nowMs) {
    snapback_.begin(nowMs, position_);
}

void StickCheckStick::resetDeadZone() {
    deadZone_.reset();
}

void StickCheckStick::resetSnapback() {
    snapback_.reset();
}

void StickCheckStick::resetCentre() {
    centre_ = {};
    dirty_ = true;
}

void StickCheckStick::resetRange() {
    range_ = {};
    rangeRunning_ = false;
    dirty_ = true;
}

void StickCheckStick::clearTrace() {
    trace_.clear();
    traceHead_ = 0;
    dirty_ = true;
}

bool StickCheckStick::closeCentreIfDue(qint64 nowMs) {
    if (!centre_.running() || !centre_.closeIfDue(nowMs))
        return false;
    consoleLine(QStringLiteral("Stick check: %1 stick centre: mean %2 %, max %3 %, %4")
                    .arg(objectName())
                    .arg(centre_.meanPercent(), 0, 'f', 1)
                    .arg(centre_.maxPercent(), 0, 'f', 1)
                    .arg(centre_.withinLimit() ? QStringLiteral("no drift") : QStringLiteral("drifting")));
    dirty_ = true;
    return true;
}

void StickCheckStick::publish() {
    deadZone_.publish();
    snapback_.publish();
    if (!dirty_)
        return;
    dirty_ = false;
    emit figuresChanged();
}

void StickCheckStick::addTrace(qint64 nowMs, stick::Position p) {
    if (!trace_.empty()) {
        TracePoint& last = trace_[(traceHead_ + trace_.size() - 1) % trace_.size()];
        if (last.ms == nowMs) {
            last.p = p;
            return;
        }
    }
    if (trace_.size() < kTraceCapacity) {
        trace_.push_back({nowMs, p});
        return;
    }
    trace_[traceHead_] = {nowMs, p};
    traceHead_ = (traceHead_ + 1) % kTraceCapacity;
}

QList<stick::Position> StickCheckStick::trace(qint64 nowMs) const {
    QList<stick::Position> points;
    points.reserve(static_cast<qsizetype>(trace_.size()));
    for (std::size_t i = 0; i < trace_.size(); ++i) {
        const TracePoint& t = trace_[(traceHead_ + i) % trace_.size()];
        if (nowMs - t.ms < kTraceMs)
            points.append(t.p);
    }
    return points;
}

bool StickCheckStick::traceFresh(qint64 nowMs) const {
    if (trace_.empty())
        return false;
    const TracePoint& last = trace_[(traceHead_ + trace_.size() - 1) % trace_.size()];
    return nowMs - last.ms < kTraceMs;
}
