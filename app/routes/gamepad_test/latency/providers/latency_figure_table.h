#pragma once

#include "routes/gamepad_test/latency/models/latency_figures.h"

#include <QAbstractListModel>

// The result card's table: one row per figure (N, min, median, mean, SD, P90, P95, P99, IQR,
// max), the press's value and the release's beside it, and the row as a screen reader says it.
// A pad run's figures are in ms; a self-test's (the rig's own loop) in µs.
class LatencyFigureTable : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, PressRole, ReleaseRole, SpokenRole };

    explicit LatencyFigureTable(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setFigures(const LatencyFigures& press, const LatencyFigures& release, bool micro);
    void clear();
    // The language changed: the names and units are told again.
    void retell();

    static constexpr int kRows = 10;

private:
    [[nodiscard]] QString value(const LatencyFigures& f, int row) const;

    bool m_filled = false;
    bool m_micro = false;
    LatencyFigures m_press;
    LatencyFigures m_release;
};
