#pragma once

#include <QObject>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A broadcast hub on the UI thread. Each message is delivered, in order and after the call that
// put it there has returned, to every subscriber that was subscribed when it was put there.
// Cancelling a subscription stops its delivery at once, also of messages already on their way.
// The hub also keeps the present state (the latest message its owner marks as such), so that a
// subscriber that joins later can start from it instead of waiting for the next change.
class SnapshotFeed : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant&)>;

    class Subscription {
    public:
        ~Subscription() { cancel(); }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void cancel();

    private:
        friend class SnapshotFeed;
        struct Entry;
        explicit Subscription(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        std::shared_ptr<Entry> entry_;
    };

    explicit SnapshotFeed(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] std::unique_ptr<Subscription> listen(Handler handler);
    void add(const QVariant& message);

    // Puts `message` on the feed and keeps it as the present state.
    void addLatest(const QVariant& message);
    // The present state: the last message of addLatest, invalid before the first.
    [[nodiscard]] const QVariant& latest() const { return latest_; }

private:
    void deliver();

    struct Pending {
        QVariant message;
        std::vector<std::shared_ptr<Subscription::Entry>> recipients;
    };
    std::vector<std::weak_ptr<Subscription::Entry>> subscribers_;
    std::deque<Pending> pending_;
    bool deliveryScheduled_ = false;
    QVariant latest_;
};
