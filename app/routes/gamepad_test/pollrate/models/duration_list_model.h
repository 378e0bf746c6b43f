#pragma once

#include <QAbstractListModel>
#include <QList>

// The interval list of the report-rate page, one row per sample index, read straight from the
// holder's record so that a sample costs one row update rather than a copy of the list.
// Roles: "number" (index + 1), "duration" (three decimals, or "----", the placeholder of every
// empty figure, while no sample is in), "spoken" (what a screen reader says of the row: "3: 1.949
// ms", "4: ----"; made here, as rows are re-read many times a second while a run streams) and
// "outlier" (set only while the run is complete).
class DurationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NumberRole = Qt::UserRole + 1, DurationRole, OutlierRole, SpokenRole };

    explicit DurationListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The holder replaces its record between these two calls; the rows are read from
    // `durations` from then on, and no row is an outlier.
    void beginReplace();
    void endReplace(const QList<double>* durations);

    // Entry `row` of the record has changed.
    void sampleChanged(int row);
    // Between these two calls the changed rows are gathered and told as one span at the end:
    // a batch of consecutive samples is one row update instead of one per sample. A replace
    // in between drops what was gathered.
    void holdChanges();
    void releaseChanges();
    // Marks exactly these rows as outliers (none when the run is not complete).
    void setOutliers(const QList<int>& rows);

    [[nodiscard]] static QString durationText(double ms);

private:
    const QList<double>* m_durations = nullptr;
    QList<bool> m_outlier;
    bool m_holding = false;
    int m_heldFirst = -1;
    int m_heldLast = -1;
};
