#include "statistics.h"

#include <cmath>

double calculateMean(const QList<double>& list) {
    double sum = 0.0;
    for (double value : list)
        sum += value;
    return sum / double(list.size());
}

double calculateStandardDeviation(const QList<double>& list, double mean) {
    double sum = 0.0;
    for (double value : list)
        sum += (value - mean) * (value - mean);
    return std::sqrt(sum / double(list.size()));
}

QList<int> findOutliers(const QList<double>& list) {
    const double mean = calculateMean(list);
    const double limit = 3.0 * calculateStandardDeviation(list, mean);
    QList<int> outliers;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (std::abs(list[i] - mean) > limit)
            outliers << int(i);
    }
    return outliers;
}
