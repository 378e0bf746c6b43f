#pragma once

#include "common/process/sampler_run.h"
#include "routes/gamepad_test/pollrate/models/duration_list_model.h"
#include "routes/gamepad_test/pollrate/models/pollrate_model.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"

// State of the report-rate page: the record of the current run, the sampler child that feeds it
// and the flag of the Begin/Reset button. The figure texts are what the result card shows,
// placeholders included; mean, rate and outliers are worked out once when the run completes,
// over the samples received (a refused line is a lost sample, never a 0 ms interval). Every
// interval is true time: trueIntervalMs undoes the sampler's scale as the line is read.
class PollrateProvider : public SamplerRun {
    Q_OBJECT
    Q_PROPERTY(QString outliersText READ outliersText NOTIFY figuresChanged)
    Q_PROPERTY(QString maxText READ maxText NOTIFY figuresChanged)
    Q_PROPERTY(QString minText READ minText NOTIFY figuresChanged)
    Q_PROPERTY(QString avgText READ avgText NOTIFY figuresChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY figuresChanged)
    Q_PROPERTY(DurationListModel* durationList READ durationList CONSTANT)
    Q_PROPERTY(PollrateDistribution* distribution READ distribution CONSTANT)
    // How the next run times reports: "stick" (changes of the left stick, the user keeps it
    // moving) or "sensor" (every report of the pad's motion sensor, the pad lying still).
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    // The method of the run on the page (the latest Begin), "stick" before any.
    Q_PROPERTY(QString runMethod READ runMethod NOTIFY methodChanged)
public:
    static constexpr int defaultSampleCount = 1000;

    explicit PollrateProvider(QObject* parent = nullptr);
    ~PollrateProvider() override;

    [[nodiscard]] QString outliersText() const; // "1/1000", or "----" until complete
    [[nodiscard]] QString maxText() const;      // "8.000 ms", or "----" before the first sample
    [[nodiscard]] QString minText() const;
    [[nodiscard]] QString avgText() const; // "----" until complete
    [[nodiscard]] QString rateText() const; // the mean rate, "250.000 Hz"

    [[nodiscard]] DurationListModel* durationList() { return &m_durationList; }
    // The distribution of the completed run, and its export; empty while the run is not complete.
    [[nodiscard]] PollrateDistribution* distribution() { return &m_distribution; }
    [[nodiscard]] const PollrateDistribution* distribution() const { return &m_distribution; }
    [[nodiscard]] const PollRate& pollRate() const { return m_pollRate; }
    // Outliers of the completed run; empty while it is not complete.
    [[nodiscard]] const QList<int>& outliers() const { return m_outliers; }

    [[nodiscard]] QString method() const { return m_method; }
    void setMethod(const QString& method);
    [[nodiscard]] QString runMethod() const { return m_runMethod; }
    // The pad's own interval of each index of a sensor run (NaN where the line gave none).
    [[nodiscard]] const QList<double>& padIntervals() const { return m_padIntervals; }

    // Starts the sampler for `sampleCount` samples; returns at once. The rows of an earlier run
    // that stopped early are cleared first.
    Q_INVOKABLE void getStd();
    // Kills the child and starts an empty record of `sampleCount` entries.
    Q_INVOKABLE void reset();

signals:
    void figuresChanged();
    void methodChanged();

protected:
    // An interval line "|<index>|<interval>", in a sensor run also "|<index>|<interval>|<pad
    // interval>", and the sensor run's "sensor|<sensor>|<stated Hz>|<samples a report>|<clock>";
    // anything else with another field count is ignored.
    void takeDataLine(const QString& line) override;
    void runCompleted() override;
    void holdChanges() override;
    void releaseChanges() override;

private:
    void updateCompletedFigures();
    // figuresChanged now, or at the end of the batch being taken in.
    void tellFigures();

    QString m_method = QStringLiteral("stick");
    QString m_runMethod = QStringLiteral("stick");
    // A sensor run: the pad's own intervals by index, and whether the driver stamps the pad's time.
    QList<double> m_padIntervals;
    bool m_padClock = false;
    PollRate m_pollRate;
    DurationListModel m_durationList;
    PollrateDistribution m_distribution;
    QList<int> m_outliers;
    QString m_avgText;
    QString m_rateText;
    QString m_outliersText;
    bool m_figuresHeld = false;
};
