#include "duration_list_model.h"

#include <algorithm>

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
    case SpokenRole: {
        const double ms = m_durations->at(row);
        return QString::number(row + 1) + QStringLiteral(": ") + durationText(ms) +
               (ms == 0.0 ? QString() : QStringLiteral(" ms"));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DurationListModel::roleNames() const {
    return {{NumberRole, "number"}, {DurationRole, "duration"}, {OutlierRole, "outlier"}, {SpokenRole, "spoken"}};
}

void DurationListModel::beginReplace() {
    m_heldFirst = m_heldLast = -1;
    beginResetModel();
}

void DurationListModel::endReplace(const QList<double>* durations) {
    m_durations = durations;
    m_outlier = QList<bool>(durations ? durations->size() : 0, false);
    endResetModel();
}

void DurationListModel::sampleChanged(int row) {
    if (m_holding) {
        m_heldFirst = m_heldFirst < 0 ? row : std::min(m_heldFirst, row);
        m_heldLast = std::max(m_heldLast, row);
        return;
    }
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, DurationRole, SpokenRole});
}

void DurationListModel::holdChanges() {
    m_holding = true;
}

void DurationListModel::releaseChanges() {
    m_holding = false;
    if (m_heldFirst < 0)
        return;
    const int first = m_heldFirst;
    const int last = m_heldLast;
    m_heldFirst = m_heldLast = -1;
    emit dataChanged(index(first), index(last), {Qt::DisplayRole, DurationRole, SpokenRole});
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
