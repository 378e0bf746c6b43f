#pragma once

#include "providers/snapshot_feed.h"

#include <QObject>
#include <QStringList>

#include <memory>

// The four controller names of the connected-controller list, from the latest snapshot on.
class JoystickListProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
public:
    explicit JoystickListProvider(SnapshotFeed* feed, QObject* parent = nullptr);

    [[nodiscard]] QStringList names() const { return names_; }

    // Stops listening to the feed and drops the observers.
    Q_INVOKABLE void dispose();

signals:
    void namesChanged();

private:
    void take(const QVariant& message);

    QStringList names_{QString(), QString(), QString(), QString()};
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
};
