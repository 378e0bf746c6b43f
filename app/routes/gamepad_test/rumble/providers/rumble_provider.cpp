#include "rumble_provider.h"

#include "common/function/trigger_label.h"

RumbleProvider::RumbleProvider(SnapshotFeed* feed, CommandSender channel, PadUnderTest* pad, QObject* parent)
    : QObject(parent), channel_(std::move(channel)), pad_(pad) {
    // The bars start from the present triggers: one held still sends nothing more.
    takeTriggers();
    if (pad_) {
        connect(pad_, &PadUnderTest::valuesChanged, this, &RumbleProvider::takeTriggers);
        connect(pad_, &PadUnderTest::padChanged, this, &RumbleProvider::sendTarget);
    }
    // The feed brings the worker's command channel when the page opens before it was announced.
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
    sendTarget();
    controlRumble(RumbleType::joystick);
}

void RumbleProvider::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<CommandSender>())
        return;
    channel_ = message.value<CommandSender>();
    sentTarget_.reset();
    sendTarget();
    if (unsent_) {
        channel_.send(QVariant::fromValue(*unsent_));
        unsent_.reset();
    }
}

void RumbleProvider::takeTriggers() {
    const int left = pad_ ? pad_->leftTrigger() : 0;
    const int right = pad_ ? pad_->rightTrigger() : 0;
    const bool changed = left != leftTrigger_ || right != rightTrigger_;
    leftTrigger_ = left;
    rightTrigger_ = right;
    if (changed)
        emit triggersChanged();
}

// The pad under test rumbles, and no other: while it is gone, its old instance id names no
// connected pad, so nothing rumbles.
void RumbleProvider::sendTarget() {
    if (disposed_ || !channel_.isValid())
        return;
    const RumbleTarget target{pad_ ? pad_->state().instanceId : -1};
    if (sentTarget_ == target)
        return;
    channel_.send(QVariant::fromValue(target));
    sentTarget_ = target;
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
    return triggerPercentText(leftValue());
}

QString RumbleProvider::rightLabel() const {
    return triggerPercentText(rightValue());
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
    if (pad_)
        disconnect(pad_, nullptr, this, nullptr);
    // Without a channel yet there is nothing to switch off: the worker starts with no rumble.
    if (channel_.isValid()) {
        channel_.send(QVariant::fromValue(RumbleType::none));
        // Back to the worker's default: the pad moved last.
        channel_.send(QVariant::fromValue(RumbleTarget{}));
    }
    unsent_.reset();
    disconnect(this, nullptr, nullptr, nullptr);
}
