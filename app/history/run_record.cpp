#include "run_record.h"

#include "history/run_kinds.h"

#include <limits>

QList<QString> figureKeys(const QString& kind) {
    const RunKindInfo* info = runKindInfo(kind);
    return info ? info->figures : QList<QString>{};
}

double RunRecord::headline() const {
    const QList<QString> keys = figureKeys(kind);
    if (keys.isEmpty() || !figures.value(keys.first()).isDouble())
        return std::numeric_limits<double>::quiet_NaN();
    return figures.value(keys.first()).toDouble();
}
