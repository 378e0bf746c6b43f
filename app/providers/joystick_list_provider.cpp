#include "joystick_list_provider.h"

#include "models/gamepad_model.h"

JoystickListProvider::JoystickListProvider(SnapshotFeed* feed, QObject* parent) : QObject(parent) {
    // Starts from the present: pads that sit still send nothing more.
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
}

void JoystickListProvider::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const QStringList incoming = message.value<Gamepad>().names;
    bool changed = false;
    for (int slot = 0; slot < 4; ++slot)
        changed = changed || incoming.value(slot) != names_.value(slot);
    names_ = incoming;
    // Observers read the list when told, so the new names are stored first.
    if (changed)
        emit namesChanged();
}

void JoystickListProvider::dispose() {
    if (messages_)
        messages_->cancel();
    messages_.reset();
    disconnect(this, nullptr, nullptr, nullptr);
}
