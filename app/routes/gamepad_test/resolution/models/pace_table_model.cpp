/*
 * Presents a list of entries that the model does not own: endReplace hands over a pointer, and
 * rows are read through it on request. The list must therefore outlive its use here and change its
 * length only between beginReplace and endReplace. Changed rows are told at once or, while changes
 * are held, merged into one span that releaseChanges emits.
 */
#include "pace_table_model.h"

#include <algorithm>

namespace {

const QString placeholder = QStringLiteral("----");

} // namespace

PaceTableModel::PaceTableModel(QObject* parent) : QAbstractListModel(parent) {}

int PaceTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_entries)
        return 0;
    return int(m_entries->size());
}

QVariant PaceTableModel::data(const QModelIndex& index, int role) const {
    // checkIndex compares the row with rowCount, which is 0 while no list is set, so the pointer
    // is not followed before the first endReplace.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PaceState& entry = m_entries->at(index.row());
    switch (role) {
    case ValueRole:
        return entry.value;
    case PaceRole:
        return entry.pace;
    case SpeedRole:
        return entry.speed;
    case Qt::DisplayRole:
    case ValueTextRole:
        return entry.value == PaceState::noValue ? placeholder : QString::number(entry.value);
    case PaceTextRole:
        return entry.pace == PaceState::noPace ? placeholder : QString::number(entry.pace);
    case SpeedTextRole:
        return entry.speed == PaceState::noSpeed ? placeholder : QString::number(entry.speed, 'f', 2);
    case FastRole:
        return entry.speed > 10.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> PaceTableModel::roleNames() const {
    return {
        {ValueRole, "value"},       {PaceRole, "pace"},           {SpeedRole, "speed"}, {ValueTextRole, "valueText"},
        {PaceTextRole, "paceText"}, {SpeedTextRole, "speedText"}, {FastRole, "fast"}};
}

void PaceTableModel::beginReplace() {
    // Gathered rows belong to the old list and could lie past the end of the new one; the reset
    // makes views read everything again.
    m_heldFirst = m_heldLast = -1;
    beginResetModel();
}

void PaceTableModel::endReplace(const QList<PaceState>* entries) {
    m_entries = entries;
    endResetModel();
}

void PaceTableModel::entryChanged(int row) {
    if (m_holding) {
        // Only the two ends are kept: changes to rows 7, 3 and 5 give the span 3 to 7, which also
        // tells the untouched rows 4 and 6.
        m_heldFirst = m_heldFirst < 0 ? row : std::min(m_heldFirst, row);
        m_heldLast = std::max(m_heldLast, row);
        return;
    }
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void PaceTableModel::holdChanges() {
    m_holding = true;
}

void PaceTableModel::releaseChanges() {
    m_holding = false;
    if (m_heldFirst < 0)
        return;
    const int first = m_heldFirst;
    const int last = m_heldLast;
    m_heldFirst = m_heldLast = -1;
    emit dataChanged(index(first), index(last));
}
