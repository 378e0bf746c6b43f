#include "run_comparison.h"

#include "catalogue/s.h"

#include <QRegularExpression>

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

} // namespace

QList<ComparisonRow> compareRuns(const RunRecord& a, const RunRecord& b) {
    QList<ComparisonRow> rows;
    if (a.kind != b.kind)
        return rows;
    for (const QString& key : figureKeys(a.kind)) {
        ComparisonRow row;
        row.key = key;
        row.first = figureOf(a, key);
        row.second = figureOf(b, key);
        row.difference = std::isnan(row.first) || std::isnan(row.second) ? none : row.second - row.first;
        rows << row;
    }
    return rows;
}

QString figureText(const QString& key, double value, bool signedText) {
    if (!std::isfinite(value))
        return QStringLiteral("----");
    QString text;
    if (key == QLatin1String("rateHz"))
        text = QString::number(value, 'f', 3) + QStringLiteral(" Hz");
    else if (key.endsWith(QLatin1String("Ms")))
        text = QString::number(value, 'f', 3) + QStringLiteral(" ms");
    else if (key == QLatin1String("driftMax") || key == QLatin1String("driftMean") ||
             key == QLatin1String("circularityError"))
        text = QString::number(value, 'f', 2) + QStringLiteral(" %");
    else if (key.endsWith(QLatin1String("Rest")) || key == QLatin1String("leftMax") || key == QLatin1String("rightMax"))
        text = QString::number(value, 'f', 1) + QStringLiteral(" %"); // trigger travel, as the page shows it
    else
        text = QString::number(std::llround(value));
    // A value that rounds to nothing is written without a sign: "-0.000" reads as a difference.
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    const bool zero = !text.contains(nonZeroDigit);
    if (zero && text.startsWith(u'-'))
        text.remove(0, 1);
    if (signedText && !zero && value > 0.0)
        text.prepend(u'+');
    return text;
}

QString figureLabel(const QString& key) {
    const S s;
    if (key == QLatin1String("rateHz"))
        return s.historyRate();
    if (key == QLatin1String("meanMs"))
        return s.avg();
    if (key == QLatin1String("minMs"))
        return s.min();
    if (key == QLatin1String("maxMs"))
        return s.max();
    if (key == QLatin1String("outliers"))
        return s.outliers();
    if (key == QLatin1String("avgPace"))
        return s.avgPace();
    if (key == QLatin1String("minPace"))
        return s.minPace();
    if (key == QLatin1String("maxPace"))
        return s.maxPace();
    if (key == QLatin1String("singleLevel"))
        return s.minResolution();
    if (key == QLatin1String("singleLevelAvg"))
        return s.avgResolution();
    if (key == QLatin1String("driftMax"))
        return s.maxOffset();
    if (key == QLatin1String("driftMean"))
        return s.meanOffset();
    if (key == QLatin1String("circularityError"))
        return s.circularityError();
    if (key == QLatin1String("sectorsReached"))
        return s.sectors();
    if (key == QLatin1String("checked"))
        return s.buttonsCheckedMark();
    if (key == QLatin1String("chatter"))
        return s.buttonsChatter();
    if (key == QLatin1String("leftMax"))
        return s.historyLeftTriggerMax();
    if (key == QLatin1String("rightMax"))
        return s.historyRightTriggerMax();
    if (key == QLatin1String("leftRest"))
        return s.historyLeftTriggerRest();
    if (key == QLatin1String("rightRest"))
        return s.historyRightTriggerRest();
    return key;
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
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {LabelRole});
}

int RunComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RunComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ComparisonRow& row = m_rows.at(index.row());
    switch (role) {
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
    return {{LabelRole, "label"}, {FirstRole, "first"}, {SecondRole, "second"}, {DifferenceRole, "difference"}};
}

QString RunComparisonModel::text(int row, const QString& role) const {
    const QHash<int, QByteArray> roles = roleNames();
    return data(index(row), roles.key(role.toUtf8())).toString();
}
