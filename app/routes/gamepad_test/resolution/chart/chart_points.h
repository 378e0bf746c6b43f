#pragma once

#include "routes/gamepad_test/resolution/models/pace_state.h"

#include <QList>
#include <QPointF>

class ResolutionProvider;

// The dot of one pace entry: the whole stick that carries the tested axis (0 and 1 the left
// stick, 2 and 3 the right), horizontal value first, up and right positive. An entry without
// its line gives (-65535, -65535), outside every chart window.
[[nodiscard]] QPointF entryPair(const PaceState& entry, int testAxis);

// The dots of entries 1 to count - 1, in index order, ready to replace a series' points. Entry 0
// is never shown: the first value of a run sits in the stick's centring and dead zone.
[[nodiscard]] QList<QPointF> chartPoints(const QList<PaceState>& entries, int testAxis, qsizetype count);

// Small chart, live: one dot for every entry up to the latest line; empty after a reset.
[[nodiscard]] QList<QPointF> liveChartPoints(const ResolutionProvider& provider);
// Large chart, taken once when it opens: every entry from 1 on, placeholders included.
[[nodiscard]] QList<QPointF> allChartPoints(const ResolutionProvider& provider);
