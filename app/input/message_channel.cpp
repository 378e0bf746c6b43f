#include "message_channel.h"

namespace channel_detail {
struct DeliveredState {
    std::mutex mutex;
    std::deque<QVariant> queue;
    ChannelReceiver* receiver = nullptr; // cleared under the mutex before the receiver dies
    bool wakePending = false;
};
} // namespace channel_detail

bool ChannelSender::send(const QVariant& message) const {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver)
        return false;
    state_->queue.push_back(message);
    if (!state_->wakePending) {
        state_->wakePending = true;
        // Posting under the mutex: the receiver cannot be destroyed meanwhile, and a posted call
        // to an object that is destroyed later is discarded by Qt.
        QMetaObject::invokeMethod(state_->receiver, "drain", Qt::QueuedConnection);
    }
    return true;
}

ChannelReceiver::ChannelReceiver(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), state_(std::make_shared<channel_detail::DeliveredState>()) {
    state_->receiver = this;
}

ChannelReceiver::~ChannelReceiver() {
    std::lock_guard lock(state_->mutex);
    state_->receiver = nullptr;
    state_->queue.clear();
}

void ChannelReceiver::drain() {
    std::deque<QVariant> batch;
    {
        std::lock_guard lock(state_->mutex);
        batch.swap(state_->queue);
        state_->wakePending = false;
    }
    for (const QVariant& message : batch)
        handler_(message);
}

void CommandSender::send(const QVariant& message) const {
    if (!state_)
        return;
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(message);
}

std::deque<QVariant> CommandInbox::takeAll() {
    std::deque<QVariant> batch;
    std::lock_guard lock(state_->mutex);
    batch.swap(state_->queue);
    return batch;
}
