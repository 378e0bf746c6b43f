#pragma once

#include "history/run_figures.h"
#include "history/run_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// One figure of two runs of the same kind: the older run first, and the newer minus the older
// (NaN when either run lacks the figure).
struct ComparisonRow {
    QString key;
    double first = 0.0;
    double second = 0.0;
    double difference = 0.0;
};

// The compared figures of `a` and `b` (RunKindInfo::compared, run_kinds.h), in order; empty when
// the kinds differ. A missing figure is NaN.
[[nodiscard]] QList<ComparisonRow> compareRuns(const RunRecord& a, const RunRecord& b);

// The comparison the history view draws: a first row of how each run was made (its method, where
// the kind tells one; no difference), then one row a compared figure, with its label, both values
// and the difference as texts; and a note when the two do not compare like for like (two
// report-rate runs of different methods). The older run is the first.
class RunComparisonModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY changed)
    // "2026-03-07 17:15 · Pad A · USB": what each column is.
    Q_PROPERTY(QString firstTitle READ firstTitle NOTIFY changed)
    Q_PROPERTY(QString secondTitle READ secondTitle NOTIFY changed)
    // Why the figures do not compare like for like; "" when they do.
    Q_PROPERTY(QString note READ note NOTIFY changed)
public:
    enum Role { LabelRole = Qt::UserRole + 1, FirstRole, SecondRole, DifferenceRole, KeyRole };

    explicit RunComparisonModel(QObject* parent = nullptr);

    // Compares `a` and `b` (any order: the older goes first); different kinds give no rows.
    void setRuns(const RunRecord& a, const RunRecord& b);
    void clear();
    // The texts again, in the current language.
    void retranslate();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] QString firstTitle() const { return m_firstTitle; }
    [[nodiscard]] QString secondTitle() const { return m_secondTitle; }
    [[nodiscard]] QString note() const;

    // Row `row`'s text of `role` ("key", "label", "first", "second", "difference"), for tests and
    // views; the method row's key is "method".
    Q_INVOKABLE QString text(int row, const QString& role) const;

signals:
    void changed();

private:
    [[nodiscard]] bool hasMethodRow() const;

    RunRecord m_first;
    RunRecord m_second;
    QList<ComparisonRow> m_rows;
    QString m_firstTitle;
    QString m_secondTitle;
};

// "2026-03-07 17:15": a run's finishing time in local time, as the history lists it.
[[nodiscard]] QString runTimeText(const RunRecord& run);
