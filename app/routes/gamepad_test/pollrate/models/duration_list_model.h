#pragma once

#include <QAbstractListModel>
#include <QList>

// The interval list of the report-rate page, one row per sample index, read straight from the
// holder's record so that a sample costs one row update rather than a copy of the list.
// Roles: "number" (index + 1), "duration" (three decimals, or "----", the placeholder of every
// empty figure, while no sample is in) and "outlier" (set only while the run is complete).
class DurationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NumberRole = Qt::UserRole + 1, DurationRole, OutlierRole };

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
    // Marks exactly these rows as outliers (none when the run is not complete).
    void setOutliers(const QList<int>& rows);

    [[nodiscard]] static QString durationText(double ms);

private:
    const QList<double>* m_durations = nullptr;
    QList<bool> m_outlier;
};
