#include "pollrate_model.h"

#include "common/function/statistics.h"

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
    return QString::number(hz, 'f', 3) + QStringLiteral(" hz");
}
