#pragma once

#include "routes/gamepad_test/resolution/models/resolution_model.h"

#include <QByteArray>

// The text file of a pace run: header, one row per entry, the separator, the figures and the
// rarest steps, counted as the figures count them (row 0, the first value, and rows without a
// step are not). Line feeds only, also on Windows, and one at the very end.
[[nodiscard]] QByteArray paceExportText(const ResolutionModel& model);

// A speed in its shortest form that reads back as the same number, with at least one digit
// after the point: 2.0, 0.5, 12.345678.
[[nodiscard]] QByteArray paceSpeedText(double speed);
