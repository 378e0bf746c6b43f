#pragma once

#include "routes/gamepad_test/resolution/models/pace_state.h"

#include <QAbstractListModel>
#include <QList>

// The pace table of the pace page, one row per entry, read straight from the holder's record.
// The row number is the delegate's own index. Roles: "value", "pace", "speed" (the numbers,
// placeholders included), "valueText", "paceText", "speedText" ("----" for a placeholder; the
// speed with two decimals) and "fast" (a speed above 10 units per millisecond).
class PaceTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1,
        PaceRole,
        SpeedRole,
        ValueTextRole,
        PaceTextRole,
        SpeedTextRole,
        FastRole,
    };

    explicit PaceTableModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The holder replaces its entry list between these two calls.
    void beginReplace();
    void endReplace(const QList<PaceState>* entries);
    // Entry `row` has changed.
    void entryChanged(int row);
    // Between these two calls the changed rows are gathered and told as one span at the end;
    // a replace in between drops what was gathered.
    void holdChanges();
    void releaseChanges();

private:
    const QList<PaceState>* m_entries = nullptr;
    bool m_holding = false;
    int m_heldFirst = -1;
    int m_heldLast = -1;
};
