#include "trigger_label.h"

#include <cmath>

QString convertTo255Form(double x) {
    if (!(x >= 0.0 && x <= 1.0))
        return QStringLiteral("0");
    return QString::number(std::lround(x * 255.0)) + QStringLiteral("/255");
}

QString triggerPercentText(double x) {
    if (!(x >= 0.0 && x <= 1.0))
        x = 0.0;
    return QString::number(x * 100.0, 'f', 1) + QStringLiteral(" %");
}

double triggerFraction(int trigger) {
    const double x = trigger / 65535.0;
    return x > 1.0 || x < 0.0 ? 0.0 : x;
}
