#pragma once

#include "providers/snapshot_feed.h"

#include <QObject>

#include <memory>

// The raw left-stick position of the latest snapshot, for the live stick drawing.
class LeftStickPaintProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int lsX READ lsX NOTIFY positionChanged)
    Q_PROPERTY(int lsY READ lsY NOTIFY positionChanged)
public:
    explicit LeftStickPaintProvider(SnapshotFeed* feed, QObject* parent = nullptr);

    [[nodiscard]] int lsX() const { return lsX_; }
    [[nodiscard]] int lsY() const { return lsY_; }

    // Stops listening to the feed and drops the observers.
    Q_INVOKABLE void dispose();

signals:
    void positionChanged();

private:
    void take(const QVariant& message);

    int lsX_ = 0;
    int lsY_ = 0;
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
};
