#pragma once

#include "input/message_channel.h"
#include "input/sdl2_isolate.h"
#include "models/gamepad_model.h"
#include "providers/snapshot_feed.h"

#include <QObject>

#include <memory>

// The UI thread's side of the input worker: starts it, keeps its command channel and republishes
// everything it sends on a broadcast feed. One instance for the whole app.
class GamepadProvider : public QObject {
    Q_OBJECT
public:
    explicit GamepadProvider(QObject* parent = nullptr);
    ~GamepadProvider() override;

    // The feed that carries the worker's messages: the command-channel endpoint first, then
    // Gamepad snapshots. Subscribers skip what is not a Gamepad; its latest() is the latest
    // snapshot, for holders that are made later.
    [[nodiscard]] SnapshotFeed* stream() { return &feed_; }

    // The latest snapshot of the worker; four empty names and zeros before the first.
    [[nodiscard]] Gamepad latest() const;

    // The worker's command channel; invalid until the worker has announced it.
    [[nodiscard]] CommandSender commandChannel() const { return commands_; }

    // Writes "dispose gp", sends "stop" and asks the worker to end, without waiting for it.
    Q_INVOKABLE void dispose();

signals:
    // The worker's command channel became known.
    void commandChannelReady();

private:
    void receive(const QVariant& message);

    SnapshotFeed feed_;
    ChannelReceiver inbound_;
    CommandSender commands_;
    std::unique_ptr<SDL2Isolate> worker_;
    bool disposed_ = false;
};
