#pragma once

#include <QList>
#include <QString>

// The result record of one report-rate run: the interval of every sample index (0.0 until its
// line arrives) and the largest and smallest interval so far. The derived figures describe the
// whole list, unfilled entries included, so they mean something only once the run is complete.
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
    [[nodiscard]] QString rateString() const; // "123.885 hz"
    [[nodiscard]] QString avgString() const;  // "8.072 ms"
    [[nodiscard]] QString minString() const;
    [[nodiscard]] QString maxString() const;

    // The text of `count` outliers among `samples`, as outliersPercent() writes it.
    [[nodiscard]] static QString outliersText(qsizetype count, qsizetype samples);
    [[nodiscard]] static QString msText(double ms);
    [[nodiscard]] static QString hzText(double hz);
};
