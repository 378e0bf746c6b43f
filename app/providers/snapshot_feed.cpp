#include "snapshot_feed.h"

#include <QTimer>

#include <algorithm>

struct SnapshotFeed::Subscription::Entry {
    Handler handler;
    bool active = true;
};

void SnapshotFeed::Subscription::cancel() {
    if (entry_) {
        entry_->active = false;
        entry_->handler = nullptr;
    }
}

std::unique_ptr<SnapshotFeed::Subscription> SnapshotFeed::listen(Handler handler) {
    auto entry = std::make_shared<Subscription::Entry>();
    entry->handler = std::move(handler);
    subscribers_.push_back(entry);
    return std::unique_ptr<Subscription>(new Subscription(entry));
}

void SnapshotFeed::add(const QVariant& message) {
    Pending pending{message, {}};
    std::erase_if(subscribers_, [](const auto& weak) {
        const auto entry = weak.lock();
        return !entry || !entry->active;
    });
    for (const auto& weak : subscribers_)
        pending.recipients.push_back(weak.lock());
    pending_.push_back(std::move(pending));
    if (!deliveryScheduled_) {
        deliveryScheduled_ = true;
        QTimer::singleShot(0, this, &SnapshotFeed::deliver);
    }
}

void SnapshotFeed::addLatest(const QVariant& message) {
    latest_ = message;
    add(message);
}

void SnapshotFeed::deliver() {
    deliveryScheduled_ = false;
    // Messages added while delivering wait for the next round, after this call returns.
    std::deque<Pending> batch;
    batch.swap(pending_);
    for (const Pending& p : batch) {
        for (const auto& entry : p.recipients) {
            if (entry && entry->active && entry->handler) {
                const Handler handler = entry->handler; // the handler may cancel itself
                handler(p.message);
            }
        }
    }
}
