#include "duration_list_model.h"

DurationListModel::DurationListModel(QObject* parent) : QAbstractListModel(parent) {}

int DurationListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_durations)
        return 0;
    return int(m_durations->size());
}

QVariant DurationListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case NumberRole:
        return row + 1;
    case Qt::DisplayRole:
    case DurationRole:
        return durationText(m_durations->at(row));
    case OutlierRole:
        return m_outlier.at(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> DurationListModel::roleNames() const {
    return {{NumberRole, "number"}, {DurationRole, "duration"}, {OutlierRole, "outlier"}};
}

void DurationListModel::beginReplace() {
    beginResetModel();
}

void DurationListModel::endReplace(const QList<double>* durations) {
    m_durations = durations;
    m_outlier = QList<bool>(durations ? durations->size() : 0, false);
    endResetModel();
}

void DurationListModel::sampleChanged(int row) {
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, DurationRole});
}

void DurationListModel::setOutliers(const QList<int>& rows) {
    QList<bool> flags(m_outlier.size(), false);
    for (int row : rows)
        flags[row] = true;
    std::swap(flags, m_outlier);
    for (int row = 0; row < m_outlier.size(); ++row) {
        if (flags[row] != m_outlier[row])
            emit dataChanged(index(row), index(row), {OutlierRole});
    }
}

QString DurationListModel::durationText(double ms) {
    // 0.0 is the mark of an index whose line has not arrived.
    return ms == 0.0 ? QStringLiteral("----") : QString::number(ms, 'f', 3);
}
