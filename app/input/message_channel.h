#pragma once

#include <QObject>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// One-way, order-keeping message channels between the UI thread and the input worker. Messages
// are values (QVariant): nothing crosses that the other side could reach into.

namespace channel_detail {
struct DeliveredState;
struct PolledState {
    std::mutex mutex;
    std::deque<QVariant> queue;
};
} // namespace channel_detail

// Sending end of a channel whose messages are delivered to a ChannelReceiver on its thread.
// Copyable, usable from any thread; sends after the receiver is gone are dropped.
class ChannelSender {
public:
    ChannelSender() = default;
    bool send(const QVariant& message) const;
    [[nodiscard]] bool isValid() const { return state_ != nullptr; }

private:
    friend class ChannelReceiver;
    explicit ChannelSender(std::shared_ptr<channel_detail::DeliveredState> state) : state_(std::move(state)) {}
    std::shared_ptr<channel_detail::DeliveredState> state_;
};

// Receiving end living on the thread that owns it: calls the handler once per message, in order,
// from that thread's event loop. Messages sent before the loop runs wait in the channel.
class ChannelReceiver : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant&)>;
    explicit ChannelReceiver(Handler handler, QObject* parent = nullptr);
    ~ChannelReceiver() override;

    [[nodiscard]] ChannelSender sender() const { return ChannelSender(state_); }

private:
    Q_INVOKABLE void drain();

    Handler handler_;
    std::shared_ptr<channel_detail::DeliveredState> state_;
};

// Sending end of a channel that its owner drains when it chooses (the worker's command channel).
class CommandSender {
public:
    CommandSender() = default;
    explicit CommandSender(std::shared_ptr<channel_detail::PolledState> state) : state_(std::move(state)) {}
    void send(const QVariant& message) const;
    [[nodiscard]] bool isValid() const { return state_ != nullptr; }

private:
    std::shared_ptr<channel_detail::PolledState> state_;
};

// The owner's end of a command channel: takes everything that has arrived, in arrival order.
class CommandInbox {
public:
    CommandInbox() : state_(std::make_shared<channel_detail::PolledState>()) {}
    [[nodiscard]] CommandSender sender() const { return CommandSender(state_); }
    [[nodiscard]] std::deque<QVariant> takeAll();

private:
    std::shared_ptr<channel_detail::PolledState> state_;
};

Q_DECLARE_METATYPE(CommandSender)
