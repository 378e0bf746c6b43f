#pragma once

#include "providers/snapshot_feed.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

// The four slots of the connected-controller list, from the latest snapshot on: each slot's
// controller name and the SDL instance id of the pad in it (-1 where there is none), by which the
// list tells the pad under test and passes on the user's pick.
class JoystickListProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    Q_PROPERTY(QList<int> instanceIds READ instanceIds NOTIFY namesChanged)
public:
    explicit JoystickListProvider(SnapshotFeed* feed, QObject* parent = nullptr);

    [[nodiscard]] QStringList names() const { return names_; }
    [[nodiscard]] QList<int> instanceIds() const { return instanceIds_; }

    // Stops listening to the feed and drops the observers.
    Q_INVOKABLE void dispose();

signals:
    // A slot holds another name or another pad.
    void namesChanged();

private:
    void take(const QVariant& message);

    QStringList names_{QString(), QString(), QString(), QString()};
    QList<int> instanceIds_{-1, -1, -1, -1};
    std::unique_ptr<SnapshotFeed::Subscription> messages_;
};
