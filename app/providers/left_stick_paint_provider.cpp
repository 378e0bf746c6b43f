#include "left_stick_paint_provider.h"

#include "models/gamepad_model.h"

LeftStickPaintProvider::LeftStickPaintProvider(SnapshotFeed* feed, QObject* parent) : QObject(parent) {
    // Starts from the present: a stick held still sends nothing more.
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
}

void LeftStickPaintProvider::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const Gamepad gamepad = message.value<Gamepad>();
    const bool changed = gamepad.lsX != lsX_ || gamepad.lsY != lsY_;
    lsX_ = gamepad.lsX;
    lsY_ = gamepad.lsY;
    if (changed)
        emit positionChanged();
}

void LeftStickPaintProvider::dispose() {
    if (messages_)
        messages_->cancel();
    messages_.reset();
    disconnect(this, nullptr, nullptr, nullptr);
}
