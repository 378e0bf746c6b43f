#include "rumble_provider.h"

#include "common/function/trigger_label.h"

RumbleProvider::RumbleProvider(SnapshotFeed* feed, CommandSender channel, QObject* parent)
    : QObject(parent), channel_(std::move(channel)) {
    // The bars start from the present triggers: one held still sends nothing more.
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
    controlRumble(RumbleType::joystick);
}

void RumbleProvider::take(const QVariant& message) {
    if (message.metaType() == QMetaType::fromType<CommandSender>()) {
        channel_ = message.value<CommandSender>();
        if (unsent_) {
            channel_.send(QVariant::fromValue(*unsent_));
            unsent_.reset();
        }
        return;
    }
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const Gamepad gamepad = message.value<Gamepad>();
    const bool changed = gamepad.leftTrigger != leftTrigger_ || gamepad.rightTrigger != rightTrigger_;
    leftTrigger_ = gamepad.leftTrigger;
    rightTrigger_ = gamepad.rightTrigger;
    if (changed)
        emit triggersChanged();
}

RumbleProvider::~RumbleProvider() {
    dispose();
}

double RumbleProvider::leftValue() const {
    return triggerFraction(leftTrigger_);
}

double RumbleProvider::rightValue() const {
    return triggerFraction(rightTrigger_);
}

QString RumbleProvider::leftLabel() const {
    return convertTo255Form(leftValue());
}

QString RumbleProvider::rightLabel() const {
    return convertTo255Form(rightValue());
}

void RumbleProvider::controlRumble(int type) {
    if (disposed_ || type < 0 || type > 2)
        return;
    emit rumbleControlled(type);
    send(static_cast<RumbleType>(type));
}

void RumbleProvider::send(RumbleType type) {
    if (channel_.isValid()) {
        channel_.send(QVariant::fromValue(type));
        unsent_.reset();
    } else {
        unsent_ = type;
    }
}

void RumbleProvider::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    if (messages_)
        messages_->cancel();
    messages_.reset();
    // Without a channel yet there is nothing to switch off: the worker starts with no rumble.
    if (channel_.isValid())
        channel_.send(QVariant::fromValue(RumbleType::none));
    unsent_.reset();
    disconnect(this, nullptr, nullptr, nullptr);
}
