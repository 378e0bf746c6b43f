#include "stick_check_trigger.h"

#include "common/console.h"

int StickCheckTrigger::phase() const {
    switch (pull_.phase()) {
    case trigger::TriggerPull::Phase::waitingForRest:
        return 1;
    case trigger::TriggerPull::Phase::pulling:
        return 2;
    case trigger::TriggerPull::Phase::idle:
    case trigger::TriggerPull::Phase::done:
        break;
    }
    return 0;
}

void StickCheckTrigger::setHas(bool has) {
    if (has_ == has)
        return;
    has_ = has;
    dirty_ = true;
}

void StickCheckTrigger::take(int value) {
    if (value == value_)
        return;
    value_ = value;
    dirty_ = true;
    if (!pull_.add(value) || !pull_.done())
        return;
    const trigger::PullFigures f = figures();
    consoleLine(QStringLiteral("Stick check: %1 trigger: %2 distinct values, %3%4 bits, %5 levels, step %6, rest %7 %, "
                               "max %8 %, travel before it reports %9 %")
                    .arg(objectName())
                    .arg(f.distinct)
                    .arg(f.finer ? QStringLiteral("at least ") : QString())
                    .arg(f.bits, 0, 'f', 1)
                    .arg(f.levels)
                    .arg(f.step)
                    .arg(trigger::percent(f.rest), 0, 'f', 1)
                    .arg(trigger::percent(f.max), 0, 'f', 1)
                    .arg(trigger::percent(f.travelBeforeReport), 0, 'f', 1));
}

void StickCheckTrigger::begin() {
    if (pull_.running() || pull_.done())
        return;
    pull_.begin(value_);
    dirty_ = true;
}

void StickCheckTrigger::reset() {
    pull_.reset();
    dirty_ = true;
}

void StickCheckTrigger::showStored(const trigger::TriggerPull& pull) {
    pull_ = pull;
    value_ = 0;
    dirty_ = true;
    publish();
}

void StickCheckTrigger::publish() {
    if (!dirty_)
        return;
    dirty_ = false;
    emit changed();
}
