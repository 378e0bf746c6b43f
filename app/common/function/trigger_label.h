#pragma once

#include <QString>

// The label of a trigger bar for a fraction of full travel: "0" outside 0..1, otherwise the
// fraction in 255ths, rounded half away from zero ("128/255" for 0.5).
[[nodiscard]] QString convertTo255Form(double x);

// The label of a trigger bar as the button check gives a trigger's travel: the fraction in per
// cent with one decimal ("50.0 %"), "0.0 %" outside 0..1.
[[nodiscard]] QString triggerPercentText(double x);

// The fraction of full travel of a trigger value (0 at rest .. 65535 fully pulled); 0 for
// anything outside that range.
[[nodiscard]] double triggerFraction(int trigger);
