#pragma once

#include "history/run_record.h"

#include <QList>
#include <QString>

// What the history knows of each kind of run, one entry a kind (run_kinds.cpp): the figures it
// keeps, which of them a comparison lists, how the list sums a run up, how the run was made, and
// what a comparison of two runs must say when they do not compare like for like. A new measurement
// of a kind adds its figures to the kind's entry there and their formats to run_figures.cpp; the
// list, the comparison and the CSV and JSON exports follow. A new kind of run adds an entry, its
// record (run_history.h), its file export (runExport, history_export.cpp), how it opens again
// (HistoryListModel::openRun) and its view and filter in HistoryView.qml.
//
// Every text is in the current language.

// A run summed up in the list, in words and units: what it measured ("Median 998.004 Hz · class
// 1000 Hz", "Max offset 3.3 % · No drift") and, under it, how ("Stick movement · 1000 samples").
struct RunSummary {
    QString headline;
    QString detail;
};

struct RunKindInfo {
    QString kind;
    // Every figure the kind keeps, in the order of the history's exports. The first is
    // RunRecord::headline().
    QList<QString> figures;
    // The figures a comparison lists, in order.
    QList<QString> compared;
    // The test's name ("Report-rate test", "Stick check · Left stick").
    QString (*title)(const RunRecord& run);
    RunSummary (*summary)(const RunRecord& run);
    // How the run was made, for the comparison's first row ("Stick movement", "Left stick X"); ""
    // when the kind has nothing to tell (the comparison then has no such row).
    QString (*method)(const RunRecord& run);
    // What must be said when `older` and `newer` do not compare like for like; "" when they do.
    QString (*comparisonNote)(const RunRecord& older, const RunRecord& newer);
};

// Every kind, in the order of the history's filters.
[[nodiscard]] const QList<RunKindInfo>& runKinds();
// The kind's entry, or null for a kind the history does not know (a newer app's run).
[[nodiscard]] const RunKindInfo* runKindInfo(const QString& kind);

// The summary, title and method of any run (an unknown kind: its kind and "----").
[[nodiscard]] RunSummary runSummary(const RunRecord& run);
[[nodiscard]] QString runTitle(const RunRecord& run);
[[nodiscard]] QString runMethodText(const RunRecord& run);
[[nodiscard]] QString comparisonNote(const RunRecord& older, const RunRecord& newer);
