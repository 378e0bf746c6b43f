#include "run_record.h"

#include <limits>

QList<QString> figureKeys(const QString& kind) {
    if (kind == runkind::pollrate)
        return {QStringLiteral("rateHz"), QStringLiteral("meanMs"), QStringLiteral("minMs"), QStringLiteral("maxMs"),
                QStringLiteral("outliers")};
    if (kind == runkind::pace)
        return {QStringLiteral("avgPace"), QStringLiteral("minPace"), QStringLiteral("maxPace"),
                QStringLiteral("singleLevel"), QStringLiteral("singleLevelAvg")};
    if (kind == runkind::stick)
        return {QStringLiteral("driftMax"), QStringLiteral("driftMean"), QStringLiteral("circularityError"),
                QStringLiteral("sectorsReached")};
    if (kind == runkind::buttons)
        return {QStringLiteral("checked"),  QStringLiteral("chatter"),  QStringLiteral("leftMax"),
                QStringLiteral("rightMax"), QStringLiteral("leftRest"), QStringLiteral("rightRest")};
    return {};
}

double RunRecord::headline() const {
    const QList<QString> keys = figureKeys(kind);
    if (keys.isEmpty() || !figures.value(keys.first()).isDouble())
        return std::numeric_limits<double>::quiet_NaN();
    return figures.value(keys.first()).toDouble();
}
