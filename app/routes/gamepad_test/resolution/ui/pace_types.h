#pragma once

// The pace page's holders as QML knows them. The page creates its own ResolutionProvider and each
// chart its own ChartWindow; the table model only comes from the provider.

#include "routes/gamepad_test/resolution/chart/chart_window.h"
#include "routes/gamepad_test/resolution/models/pace_table_model.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QtQml/qqml.h>

struct ResolutionProviderForeign {
    Q_GADGET
    QML_FOREIGN(ResolutionProvider)
    QML_NAMED_ELEMENT(ResolutionProvider)
};

struct PaceTableModelForeign {
    Q_GADGET
    QML_FOREIGN(PaceTableModel)
    QML_NAMED_ELEMENT(PaceTableModel)
    QML_UNCREATABLE("Reached as ResolutionProvider.paceTable")
};

struct ChartWindowForeign {
    Q_GADGET
    QML_FOREIGN(ChartWindow)
    QML_NAMED_ELEMENT(ChartWindow)
};
