#pragma once

// The latency page's holder as QML knows it: made by App.createLatency with the test screen, so that
// a self-test and a finished run outlive the page.

#include "routes/gamepad_test/latency/providers/latency_figure_table.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"

#include <QtQml/qqml.h>

struct LatencyProviderForeign {
    Q_GADGET
    QML_FOREIGN(LatencyProvider)
    QML_NAMED_ELEMENT(LatencyProvider)
    QML_UNCREATABLE("Made by App.createLatency")
};

struct LatencyFigureTableForeign {
    Q_GADGET
    QML_FOREIGN(LatencyFigureTable)
    QML_NAMED_ELEMENT(LatencyFigureTable)
    QML_UNCREATABLE("Reached as LatencyProvider.figures")
};
