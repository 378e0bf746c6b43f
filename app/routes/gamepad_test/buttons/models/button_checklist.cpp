#include "button_checklist.h"

#include <algorithm>
#include <cmath>

void ButtonChecklist::setButtons(const QList<int>& buttons) {
    statuses_.clear();
    for (int b : buttons)
        statuses_[b] = Status{};
}

void ButtonChecklist::reset() {
    for (auto& [button, status] : statuses_)
        status = Status{};
}

bool ButtonChecklist::take(int button, bool down, quint32 timestampMs) {
    const auto it = statuses_.find(button);
    if (it == statuses_.end())
        return false;
    Status& s = it->second;
    if (down) {
        if (s.pressed)
            return false;
        s.pressed = true;
        // Modulo 2^32: SDL's millisecond count wraps.
        if (s.released && static_cast<quint32>(timestampMs - s.releasedAt) <= kChatterMs)
            ++s.chatter;
        return true;
    }
    // A release whose press was not seen (held when the page opened) checks nothing, but it is a
    // release: a press right after it is still a bounce.
    if (s.pressed)
        s.checked = true;
    s.pressed = false;
    s.released = true;
    s.releasedAt = timestampMs;
    return true;
}

QList<int> ButtonChecklist::buttons() const {
    QList<int> list;
    for (const auto& [button, status] : statuses_)
        list << button;
    return list;
}

ButtonChecklist::Status ButtonChecklist::status(int button) const {
    const auto it = statuses_.find(button);
    return it == statuses_.end() ? Status{} : it->second;
}

int ButtonChecklist::checkedCount() const {
    return static_cast<int>(std::count_if(statuses_.begin(), statuses_.end(),
                                          [](const auto& entry) { return entry.second.checked; }));
}

int ButtonChecklist::chatterCount() const {
    int sum = 0;
    for (const auto& [button, status] : statuses_)
        sum += status.chatter;
    return sum;
}

void TriggerFigures::reset(int value) {
    value_ = rest_ = max_ = std::clamp(value, 0, kRange);
    full_ = max_ >= kFull;
    checked_ = false;
}

bool TriggerFigures::take(int value) {
    value = std::clamp(value, 0, kRange);
    const TriggerFigures before = *this;
    value_ = value;
    rest_ = std::min(rest_, value);
    max_ = std::max(max_, value);
    full_ = full_ || value >= kFull;
    if (full_ && value < kFull && value <= rest_ + kRestBand)
        checked_ = true;
    return before.value_ != value_ || before.rest_ != rest_ || before.max_ != max_ || before.full_ != full_ ||
           before.checked_ != checked_;
}

double TriggerFigures::percent(int value) {
    return std::round(static_cast<double>(value) * 1000.0 / kRange) / 10.0;
}

void SensorRate::take(int updates, quint32 timestampMs) {
    if (!started_) {
        started_ = true;
        since_ = timestampMs;
        count_ = 0;
        return;
    }
    count_ += updates;
    const quint32 span = timestampMs - since_;
    if (span >= 1000) {
        rate_ = static_cast<double>(count_) * 1000.0 / span;
        since_ = timestampMs;
        count_ = 0;
    }
}
