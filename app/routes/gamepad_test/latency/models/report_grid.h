#pragma once

#include <QList>
#include <QtGlobal>

// The beat on which the pad's reports reach this computer, found from the button events of a
// latency run alone: a pad polled at a fixed rate delivers every change on one grid of moments,
// so the time between any two events is a whole number of report intervals. The interval is the
// longest one that fits those differences about as well as any period does; its strength is how
// well (1: exactly).
//
// With it each press has a phase: how far into the report interval the rig pressed, counted from
// the grid that the neighbouring events show. Latency against phase falls by one interval from
// phase 0 to 1 when the pad's polling is what spreads the latency.
struct ReportGrid {
    bool found = false;
    double periodNs = 0.0;
    double strength = 0.0;
};

// `arrivalsNs`: when the pad's events reached the host, in order.
[[nodiscard]] ReportGrid findReportGrid(const QList<qint64>& arrivalsNs);

// The phase (0 to 1) within `grid`'s interval of a press made at host time `pressNs` whose own
// event arrived as arrivalsNs[own]; the grid's position comes from the other events within a
// quarter of a second. -1 where none is near, or without a grid.
[[nodiscard]] double pressPhase(const ReportGrid& grid, const QList<qint64>& arrivalsNs, qsizetype own, double pressNs);
