#pragma once

#include <QList>

// Values for the labels of a chart axis: the multiples of a round step (1, 2 or 5 times a power
// of ten) that lie in [min, max], the step chosen as the smallest that gives at most `maxTicks`
// labels. An empty or inverted range gives min alone.
[[nodiscard]] QList<double> axisTicks(double min, double max, int maxTicks);

// The step that axisTicks uses for the same arguments (0 for an empty range).
[[nodiscard]] double axisTickStep(double min, double max, int maxTicks);
