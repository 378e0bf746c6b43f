#include "gamepad_provider.h"

#include "common/console.h"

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
    }
    feed_.add(message);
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
