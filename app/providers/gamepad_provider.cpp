#include "gamepad_provider.h"

#include "common/console.h"
#include "models/gamepad_model.h"

GamepadProvider::GamepadProvider(QObject* parent)
    : QObject(parent), inbound_([this](const QVariant& message) { receive(message); }) {
    worker_ = SDL2Isolate::spawn(inbound_.sender());
}

GamepadProvider::~GamepadProvider() {
    dispose();
    // Bounded: the worker ends within one pass of its loop once asked; SDL must be quit before
    // the process goes down around it.
    worker_.reset();
}

void GamepadProvider::receive(const QVariant& message) {
    if (message.metaType() == QMetaType::fromType<CommandSender>()) {
        commands_ = message.value<CommandSender>();
        emit commandChannelReady();
        feed_.add(message);
        return;
    }
    // The feed keeps the latest snapshot: the controller list, the stick view and the rumble page
    // are made long after the worker's start-up snapshot, and still pads send no other.
    if (message.metaType() == QMetaType::fromType<Gamepad>())
        feed_.addLatest(message);
    else
        feed_.add(message);
}

Gamepad GamepadProvider::latest() const {
    const QVariant& latest = feed_.latest();
    return latest.metaType() == QMetaType::fromType<Gamepad>() ? latest.value<Gamepad>() : Gamepad();
}

void GamepadProvider::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    consoleLine(QStringLiteral("dispose gp"));
    if (commands_.isValid())
        commands_.send(QStringLiteral("stop"));
    if (worker_)
        worker_->terminate();
    disconnect(this, nullptr, nullptr, nullptr);
}
