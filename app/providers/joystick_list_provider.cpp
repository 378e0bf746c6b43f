#include "joystick_list_provider.h"

#include "models/gamepad_model.h"

namespace {
constexpr int kSlots = 4;
}

JoystickListProvider::JoystickListProvider(SnapshotFeed* feed, QObject* parent) : QObject(parent) {
    // Starts from the present: pads that sit still send nothing more.
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
}

void JoystickListProvider::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const Gamepad gamepad = message.value<Gamepad>();
    QList<int> ids(kSlots, -1);
    for (const PadState& pad : gamepad.pads) {
        if (pad.slot >= 0 && pad.slot < kSlots)
            ids[pad.slot] = pad.instanceId;
    }
    bool changed = ids != instanceIds_;
    for (int slot = 0; slot < kSlots; ++slot)
        changed = changed || gamepad.names.value(slot) != names_.value(slot);
    names_ = gamepad.names;
    instanceIds_ = ids;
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
