#pragma once

#include <QList>
#include <QString>

// The sampler writes every report interval multiplied by this factor (its line format keeps it,
// scripts read it). padbench undoes it in trueIntervalMs, the one place that reads an interval
// from a sampler line, so that everything it shows and saves is true time.
inline constexpr double kSamplerIntervalScale = 0.975;

// The true interval of an interval as the sampler printed it: divided by the sampler's scale and
// rounded to 1e-6 ms, the sampler's own resolution, so that 7.800000 reads exactly 8 ms and the
// rate of a steady pad is exactly its standard rate.
[[nodiscard]] double trueIntervalMs(double samplerMs);

// The result record of one report-rate run: the true interval of every sample index (0.0, which
// no sample can be, while the index holds none) and the largest and smallest interval so far.
// The derived figures of this record describe the whole list, unfilled entries included; the
// holder works out the page's figures over the samples received only.
class PollRate {
public:
    explicit PollRate(int sampleCount = 1000);

    QList<double> durations;
    double max = 0.0;
    double min = 9999.0;

    [[nodiscard]] double avg() const;
    [[nodiscard]] double rate() const { return 1000.0 / avg(); }
    [[nodiscard]] QList<int> outliers() const;

    // "1/1000": the number of outliers and of samples, a fraction despite the name.
    [[nodiscard]] QString outliersPercent() const;
    // The indexes that hold a sample, in order, and their intervals.
    [[nodiscard]] QList<int> receivedIndexes() const;
    [[nodiscard]] QList<double> receivedIntervals() const;
    [[nodiscard]] QString rateString() const; // "123.885 Hz"
    [[nodiscard]] QString avgString() const;  // "8.072 ms"
    [[nodiscard]] QString minString() const;
    [[nodiscard]] QString maxString() const;

    // The text of `count` outliers among `samples`, as outliersPercent() writes it.
    [[nodiscard]] static QString outliersText(qsizetype count, qsizetype samples);
    [[nodiscard]] static QString msText(double ms);
    [[nodiscard]] static QString hzText(double hz);
};
