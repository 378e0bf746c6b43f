#include "button_check_provider.h"

#include "common/console.h"
#include "routes/gamepad_test/buttons/models/pad_labels.h"

#include <SDL.h>

namespace {
constexpr int kMaxRawButtons = 32; // a device beyond that is no pad to check button by button
}

ButtonCheckProvider::ButtonCheckProvider(PadUnderTest* pad, SnapshotFeed* feed, QObject* parent) : QObject(parent) {
    if (pad)
        setPad(pad);
    if (feed)
        setFeed(feed);
}

ButtonCheckProvider::~ButtonCheckProvider() {
    endCheck();
    dispose();
}

void ButtonCheckProvider::endCheck() {
    if (checkedCount() > 0)
        emit checkEnded();
}

void ButtonCheckProvider::setPad(PadUnderTest* pad) {
    if (pad_ == pad)
        return;
    if (pad_)
        disconnect(pad_, nullptr, this, nullptr);
    pad_ = pad;
    instanceId_ = -2; // whatever the pad is, it is taken afresh
    if (pad_) {
        connect(pad_, &PadUnderTest::padChanged, this, &ButtonCheckProvider::padChanged);
        connect(pad_, &PadUnderTest::valuesChanged, this, &ButtonCheckProvider::takeValues);
    }
    padChanged();
}

void ButtonCheckProvider::setFeed(SnapshotFeed* feed) {
    events_.reset();
    if (!feed)
        return;
    events_ = feed->listen([this](const QVariant& message) {
        if (message.metaType() == QMetaType::fromType<PadButtonEvent>())
            take(message.value<PadButtonEvent>());
        else if (message.metaType() == QMetaType::fromType<PadSensorReading>())
            take(message.value<PadSensorReading>());
    });
}

// Another pad (or the first): its buttons and triggers, all unchecked. The same pad, gone and
// back, or only renamed, keeps its checklist.
void ButtonCheckProvider::padChanged() {
    const int id = pad_ && pad_->present() ? pad_->instanceId() : -1;
    if (id == instanceId_ || (id < 0 && instanceId_ >= 0))
        return;
    endCheck();
    instanceId_ = id;
    info_ = id >= 0 ? pad_->state() : PadState();
    padName_ = id >= 0 ? pad_->name() : QString();
    padIdentity_ = id >= 0 ? pad_->identity() : QString();
    QList<int> list;
    if (info_.mapped) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (info_.buttonMask & (1U << b))
                list << b;
    } else if (id >= 0) {
        for (int b = 0; b < std::min(info_.rawButtons, kMaxRawButtons); ++b)
            list << b;
    }
    checklist_.setButtons(list);
    complete_ = false;
    left_.reset(info_.leftTrigger);
    right_.reset(info_.rightTrigger);
    gyro_ = accel_ = PadSensorReading{};
    gyroRate_.reset();
    accelRate_.reset();
    targetSensors(info_.hasGyro || info_.hasAccel ? id : -1);
    emit sensorsChanged();
    emit padInfoChanged();
    emit buttonsChanged();
    emit triggersChanged();
}

void ButtonCheckProvider::takeValues() {
    if (!pad_ || instanceId_ < 0 || pad_->instanceId() != instanceId_)
        return;
    const bool l = hasLeftTrigger() && left_.take(pad_->leftTrigger());
    const bool r = hasRightTrigger() && right_.take(pad_->rightTrigger());
    if (l || r) {
        emit triggersChanged();
        emit buttonsChanged(); // the counts include the triggers
        tellIfComplete();
    }
}

QString ButtonCheckProvider::labelOf(int button) const {
    if (!info_.mapped)
        return QStringLiteral("button %1").arg(button);
    const QString label = padlabels::buttonLabel(info_.padType, button);
    return label.isEmpty() ? QStringLiteral("touchpad") : label;
}

// One line when the checklist becomes complete, for whoever watches the app's output.
void ButtonCheckProvider::tellIfComplete() {
    const bool complete = totalCount() > 0 && checkedCount() == totalCount();
    if (complete && !complete_)
        consoleLine(QStringLiteral("Button check: %1 of %2 checked").arg(checkedCount()).arg(totalCount()));
    complete_ = complete;
}

void ButtonCheckProvider::take(const PadButtonEvent& event) {
    if (instanceId_ < 0 || event.instanceId != instanceId_ || event.raw == info_.mapped)
        return;
    const int chatterBefore = checklist_.status(event.button).chatter;
    if (!checklist_.take(event.button, event.down, event.timestampMs))
        return;
    if (checklist_.status(event.button).chatter > chatterBefore)
        consoleLine(QStringLiteral("Button check: chatter on %1 (%2 in all on it)")
                        .arg(labelOf(event.button))
                        .arg(checklist_.status(event.button).chatter));
    emit buttonsChanged();
    tellIfComplete();
}

void ButtonCheckProvider::reset() {
    endCheck();
    checklist_.reset();
    complete_ = false;
    left_.reset(pad_ ? pad_->leftTrigger() : 0);
    right_.reset(pad_ ? pad_->rightTrigger() : 0);
    emit buttonsChanged();
    emit triggersChanged();
}

void ButtonCheckProvider::setCommands(const CommandSender& commands) {
    commands_ = commands;
    finePumps_ = commands_.isValid();
    if (finePumps_)
        commands_.send(QVariant::fromValue(PumpInterval{PumpInterval::kFineUs}));
    sensorSent_ = -2; // sent afresh on the new channel
    targetSensors(sensorWanted_);
}

// The pad whose sensors should run; told to the worker once it can be.
void ButtonCheckProvider::targetSensors(int instanceId) {
    sensorWanted_ = instanceId;
    if (instanceId == sensorSent_ || !commands_.isValid())
        return;
    sensorSent_ = instanceId;
    commands_.send(QVariant::fromValue(SensorTarget{instanceId}));
}

void ButtonCheckProvider::take(const PadSensorReading& reading) {
    if (instanceId_ < 0 || reading.instanceId != instanceId_)
        return;
    (reading.gyro ? gyro_ : accel_) = reading;
    (reading.gyro ? gyroRate_ : accelRate_).take(reading.updates, reading.timestampMs);
    emit sensorsChanged();
}

QVariantMap ButtonCheckProvider::sensors() const {
    constexpr double kDegreesPerRadian = 57.29577951308232;
    const auto triple = [](const PadSensorReading& r, double scale) {
        return QVariantList{r.x * scale, r.y * scale, r.z * scale};
    };
    return {
        {QStringLiteral("hasGyro"), info_.mapped && info_.hasGyro},
        {QStringLiteral("hasAccel"), info_.mapped && info_.hasAccel},
        {QStringLiteral("gyro"), triple(gyro_, kDegreesPerRadian)},
        {QStringLiteral("accel"), triple(accel_, 1.0)},
        {QStringLiteral("gyroRate"), double{info_.gyroRate}},
        {QStringLiteral("accelRate"), double{info_.accelRate}},
        {QStringLiteral("gyroMeasured"), gyroRate_.perSecond()},
        {QStringLiteral("accelMeasured"), accelRate_.perSecond()},
    };
}

void ButtonCheckProvider::dispose() {
    // Leaving the page leaves no sensor running, and the worker at its normal pace.
    if (sensorSent_ >= 0 && commands_.isValid())
        commands_.send(QVariant::fromValue(SensorTarget{-1}));
    if (finePumps_ && commands_.isValid())
        commands_.send(QVariant::fromValue(PumpInterval{}));
    finePumps_ = false;
    sensorSent_ = sensorWanted_ = -1;
    commands_ = CommandSender();
    events_.reset();
    if (pad_)
        disconnect(pad_, nullptr, this, nullptr);
    pad_ = nullptr;
}

QString ButtonCheckProvider::typeName() const {
    return info_.mapped ? padlabels::typeName(info_.padType) : QString();
}

int ButtonCheckProvider::family() const {
    return info_.mapped ? static_cast<int>(padlabels::familyOf(info_.padType)) : 0;
}

bool ButtonCheckProvider::hasLeftTrigger() const {
    return info_.mapped && (info_.axisMask & (1U << SDL_CONTROLLER_AXIS_TRIGGERLEFT));
}

bool ButtonCheckProvider::hasRightTrigger() const {
    return info_.mapped && (info_.axisMask & (1U << SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

QVariantList ButtonCheckProvider::buttons() const {
    QVariantList list;
    const int count = info_.mapped ? int{SDL_CONTROLLER_BUTTON_MAX} : checklist_.total();
    for (int b = 0; b < count; ++b) {
        const ButtonChecklist::Status s = checklist_.status(b);
        list << QVariantMap{
            {QStringLiteral("button"), b},
            {QStringLiteral("has"), checklist_.has(b)},
            {QStringLiteral("label"), info_.mapped ? padlabels::buttonLabel(info_.padType, b) : QString::number(b)},
            {QStringLiteral("face"), info_.mapped ? int{padlabels::facePosition(info_.padType, b)} : -1},
            {QStringLiteral("pressed"), s.pressed},
            {QStringLiteral("checked"), s.checked},
            {QStringLiteral("chatter"), s.chatter},
        };
    }
    return list;
}

int ButtonCheckProvider::checkedCount() const {
    return checklist_.checkedCount() + (hasLeftTrigger() && left_.checked() ? 1 : 0) +
           (hasRightTrigger() && right_.checked() ? 1 : 0);
}

int ButtonCheckProvider::totalCount() const {
    return checklist_.total() + (hasLeftTrigger() ? 1 : 0) + (hasRightTrigger() ? 1 : 0);
}

QVariantMap ButtonCheckProvider::triggerMap(bool right) const {
    const TriggerFigures& t = right ? right_ : left_;
    return {
        {QStringLiteral("has"), right ? hasRightTrigger() : hasLeftTrigger()},
        {QStringLiteral("label"), padlabels::triggerLabel(info_.padType, right)},
        {QStringLiteral("value"), TriggerFigures::percent(t.value())},
        {QStringLiteral("rest"), TriggerFigures::percent(t.rest())},
        {QStringLiteral("max"), TriggerFigures::percent(t.max())},
        {QStringLiteral("full"), t.full()},
        // It rests beyond the band of a trigger at rest: a dead zone to report.
        {QStringLiteral("deadZone"), t.rest() > TriggerFigures::kRestBand},
        {QStringLiteral("checked"), t.checked()},
    };
}
