#include "pollrate_model.h"

#include "common/function/statistics.h"

#include <cmath>

double trueIntervalMs(double samplerMs) {
    return std::round(samplerMs / kSamplerIntervalScale * 1e6) / 1e6;
}

PollRate::PollRate(int sampleCount) : durations(sampleCount, 0.0) {}

double PollRate::avg() const {
    return calculateMean(durations);
}

QList<int> PollRate::outliers() const {
    return findOutliers(durations);
}

QString PollRate::outliersPercent() const {
    return outliersText(outliers().size(), durations.size());
}

QList<int> PollRate::receivedIndexes() const {
    QList<int> indexes;
    indexes.reserve(durations.size());
    for (qsizetype i = 0; i < durations.size(); ++i) {
        if (durations[i] > 0.0)
            indexes << int(i);
    }
    return indexes;
}

QList<double> PollRate::receivedIntervals() const {
    QList<double> intervals;
    intervals.reserve(durations.size());
    for (double d : durations) {
        if (d > 0.0)
            intervals << d;
    }
    return intervals;
}

QString PollRate::rateString() const {
    return hzText(rate());
}

QString PollRate::avgString() const {
    return msText(avg());
}

QString PollRate::minString() const {
    return msText(min);
}

QString PollRate::maxString() const {
    return msText(max);
}

QString PollRate::outliersText(qsizetype count, qsizetype samples) {
    return QString::number(count) + u'/' + QString::number(samples);
}

QString PollRate::msText(double ms) {
    return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
}

QString PollRate::hzText(double hz) {
    return QString::number(hz, 'f', 3) + QStringLiteral(" Hz");
}
