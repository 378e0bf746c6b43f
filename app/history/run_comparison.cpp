#include "run_comparison.h"

#include "catalogue/s.h"
#include "history/run_kinds.h"
#include "history/stick_measures.h"

#include <cmath>
#include <limits>

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

double figureOf(const RunRecord& run, const QString& key) {
    const QJsonValue value = run.figures.value(key);
    return value.isDouble() ? value.toDouble() : none;
}

QString title(const RunRecord& run) {
    QString text = runTimeText(run) + QStringLiteral(" · ") + run.padName;
    if (!run.note.isEmpty())
        text += QStringLiteral(" · ") + run.note;
    return text;
}

const QString methodKey = QStringLiteral("method");

} // namespace

QList<ComparisonRow> compareRuns(const RunRecord& a, const RunRecord& b) {
    QList<ComparisonRow> rows;
    const RunKindInfo* info = runKindInfo(a.kind);
    if (a.kind != b.kind || !info)
        return rows;
    for (const QString& key : info->compared) {
        ComparisonRow row;
        row.key = key;
        row.first = figureOf(a, key);
        row.second = figureOf(b, key);
        // A measurement neither run made has no row (a stick's dead zones beside two triggers').
        if (std::isnan(row.first) && std::isnan(row.second) && stickmeasures::measureKey(key))
            continue;
        row.difference = std::isnan(row.first) || std::isnan(row.second) ? none : row.second - row.first;
        rows << row;
    }
    return rows;
}

QString runTimeText(const RunRecord& run) {
    return run.finishedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

RunComparisonModel::RunComparisonModel(QObject* parent) : QAbstractListModel(parent) {}

void RunComparisonModel::setRuns(const RunRecord& a, const RunRecord& b) {
    const bool aFirst = a.finishedAt < b.finishedAt || (a.finishedAt == b.finishedAt && a.id <= b.id);
    beginResetModel();
    m_first = aFirst ? a : b;
    m_second = aFirst ? b : a;
    m_rows = compareRuns(m_first, m_second);
    m_firstTitle = title(m_first);
    m_secondTitle = title(m_second);
    endResetModel();
    emit changed();
}

void RunComparisonModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_first = {};
    m_second = {};
    m_firstTitle.clear();
    m_secondTitle.clear();
    endResetModel();
    emit changed();
}

void RunComparisonModel::retranslate() {
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    emit changed();
}

bool RunComparisonModel::hasMethodRow() const {
    return !m_rows.isEmpty() && !runMethodText(m_first).isEmpty();
}

QString RunComparisonModel::note() const {
    return m_rows.isEmpty() ? QString() : comparisonNote(m_first, m_second);
}

int RunComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size()) + (hasMethodRow() ? 1 : 0);
}

QVariant RunComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (hasMethodRow() && index.row() == 0) {
        switch (role) {
        case KeyRole:
            return methodKey;
        case LabelRole:
            return S().historyMethod();
        case FirstRole:
            return runMethodText(m_first);
        case SecondRole:
            return runMethodText(m_second);
        case DifferenceRole:
            return QString();
        default:
            return {};
        }
    }
    const ComparisonRow& row = m_rows.at(index.row() - (hasMethodRow() ? 1 : 0));
    switch (role) {
    case KeyRole:
        return row.key;
    case LabelRole:
        return figureLabel(row.key);
    case FirstRole:
        return figureText(row.key, row.first);
    case SecondRole:
        return figureText(row.key, row.second);
    case DifferenceRole:
        return figureText(row.key, row.difference, true);
    default:
        return {};
    }
}

QHash<int, QByteArray> RunComparisonModel::roleNames() const {
    return {{KeyRole, "key"},
            {LabelRole, "label"},
            {FirstRole, "first"},
            {SecondRole, "second"},
            {DifferenceRole, "difference"}};
}

QString RunComparisonModel::text(int row, const QString& role) const {
    const QHash<int, QByteArray> roles = roleNames();
    return data(index(row), roles.key(role.toUtf8())).toString();
}
