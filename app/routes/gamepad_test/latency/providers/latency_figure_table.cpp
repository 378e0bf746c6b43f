#include "latency_figure_table.h"

#include "catalogue/s.h"

LatencyFigureTable::LatencyFigureTable(QObject* parent) : QAbstractListModel(parent) {}

int LatencyFigureTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_filled ? 0 : kRows;
}

QHash<int, QByteArray> LatencyFigureTable::roleNames() const {
    return {{NameRole, "name"}, {PressRole, "press"}, {ReleaseRole, "release"}, {SpokenRole, "spoken"}};
}

void LatencyFigureTable::setFigures(const LatencyFigures& press, const LatencyFigures& release, bool micro) {
    beginResetModel();
    m_filled = true;
    m_micro = micro;
    m_press = press;
    m_release = release;
    endResetModel();
}

void LatencyFigureTable::clear() {
    if (!m_filled)
        return;
    beginResetModel();
    m_filled = false;
    endResetModel();
}

void LatencyFigureTable::retell() {
    if (m_filled)
        emit dataChanged(index(0), index(kRows - 1));
}

QString LatencyFigureTable::value(const LatencyFigures& f, int row) const {
    if (row == 0)
        return QString::number(f.count);
    if (f.count == 0)
        return QStringLiteral("--");
    const double values[] = {0, f.minMs, f.medianMs, f.meanMs, f.sdMs, f.p90Ms, f.p95Ms, f.p99Ms, f.iqrMs, f.maxMs};
    const double v = values[row];
    return m_micro ? QString::number(v * 1000.0, 'f', 0) + QStringLiteral(" µs")
                   : QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

QVariant LatencyFigureTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const S s;
    const QString names[kRows] = {s.latencyCount(),      s.min(),        s.median(),     s.latencyMean(),
                                  s.standardDeviation(), s.latencyP90(), s.latencyP95(), s.latencyP99(),
                                  s.latencyIqr(),        s.max()};
    const int row = index.row();
    switch (role) {
    case NameRole:
        return names[row];
    case PressRole:
        return value(m_press, row);
    case ReleaseRole:
        return value(m_release, row);
    case SpokenRole:
        return s.latencyFigureSpoken().arg(names[row], value(m_press, row), value(m_release, row));
    default:
        return {};
    }
}
