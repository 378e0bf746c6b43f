#pragma once

// The report-rate page's distribution as QML knows it: reached through its holder, never made in QML.

#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"

#include <QtQml/qqml.h>

struct PollrateDistributionForeign {
    Q_GADGET
    QML_FOREIGN(PollrateDistribution)
    QML_NAMED_ELEMENT(PollrateDistribution)
    QML_UNCREATABLE("Reached as PollrateProvider.distribution")
};
