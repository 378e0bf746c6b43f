#pragma once

#include "history/run_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The files a stored run or the whole history is exported to.

// A stored run's export: the file name its page's Save Data uses and the data, byte for byte as
// the page writes it for the same samples ("Korvan_pollrate_data.csv", with the pad clock's column
// for a run timed at rest on both clocks; "Korvan_pace_data.txt"). A report-rate run stored by an
// earlier version kept no sampler indexes: its rows are numbered 1, 2, 3 … without the gaps of
// lost samples. A stick run (the page has no Save Data) gives "Korvan_stick_data.csv":
// "figure,value,unit,rule" rows, which stick and the figures of each measurement made (drift,
// range, dead zones by direction, snapback), each with its rule, and after an empty line, when the
// range was measured, "sector,from_deg,to_deg,radius_percent", one row a 10° sector, an empty
// radius for a sector not reached; a trigger's run the same rows of its resolution. A button check (no Save Data
// either) gives "Korvan_buttons_data.csv": "item,label,checked,chatter,rest_percent,max_percent", a row for each
// button, then each trigger. An empty name for a kind without an export.
struct RunExport {
    QString fileName;
    QByteArray data;
};
[[nodiscard]] RunExport runExport(const RunRecord& run);

inline const QString historyCsvFileName = QStringLiteral("padbench_history.csv");
inline const QString historyJsonFileName = QStringLiteral("padbench_history.json");

// The whole history as CSV: a header, then one row a run in the order given: id, finished_at (UTC,
// ISO 8601), kind, pad_name, pad_identity, method, sample_count, note, then one column for each
// figure of every kind (empty where the run's kind has no such figure or it was not measured),
// rounded to the decimals its page shows.
// Text fields are quoted as RFC 4180 has it, and one that a spreadsheet would take for a formula
// (starting with = + - @, a tab or a carriage return) gets a leading apostrophe.
[[nodiscard]] QByteArray historyCsv(const QList<RunRecord>& runs);

// The whole history as JSON: {"format": "padbench-history", "version": 1, "runs": [...]}, each run
// with its figures (rounded as the CSV rounds them), raw samples and details, so that it can be
// drawn again elsewhere.
[[nodiscard]] QByteArray historyJson(const QList<RunRecord>& runs);
