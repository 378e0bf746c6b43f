/*
 * Turns a step into a level count: a step of 3 gives 32768 / 3 = 10922.67, so 10923.
 */
#include "resolution_model.h"

#include <cmath>

namespace {

qint64 levels(qint64 step) {
    return step > 0 ? std::llround(32768.0 / double(step)) : 0;
}

} // namespace

qint64 ResolutionModel::singleLevel() const {
    return levels(minPace);
}

qint64 ResolutionModel::singleLevelAvg() const {
    return levels(avgPace);
}
