#pragma once

#include "common/process/sampler_run.h"
#include "routes/gamepad_test/pollrate/models/clock_comparison.h"
#include "routes/gamepad_test/pollrate/models/interval_figures.h"
#include "routes/gamepad_test/pollrate/models/interval_histogram.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// The distribution of a completed report-rate run: the intervals it received (with the sampler's
// index of each, so that a lost sample leaves a gap in the export) and their outliers, the figures
// of interval_figures.h, the histogram, the sampler's measuring floor with a warning when it is
// too coarse for the rate, and the export of the intervals to "Korvan_pollrate_data.csv" on the
// desktop. The report-rate holder hands it each completed run
// and clears it on reset, so nothing here is worked out while samples are still coming in.
// The texts read "----" while there is no completed run.
class PollrateDistribution : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int outlierCount READ outlierCount NOTIFY changed)
    // "1/1000" as the result card writes it, "----" without a completed run.
    Q_PROPERTY(QString outliersText READ outliersText NOTIFY changed)
    // Intervals of at least 1.5 × the median and of at most 0.5 × it, "11/1000" as the outliers.
    Q_PROPERTY(int longCount READ longCount NOTIFY changed)
    Q_PROPERTY(int bunchedCount READ bunchedCount NOTIFY changed)
    Q_PROPERTY(QString longText READ longText NOTIFY changed)
    Q_PROPERTY(QString bunchedText READ bunchedText NOTIFY changed)
    Q_PROPERTY(QString medianText READ medianText NOTIFY changed)
    Q_PROPERTY(QString p1Text READ p1Text NOTIFY changed)
    Q_PROPERTY(QString p99Text READ p99Text NOTIFY changed)
    Q_PROPERTY(QString standardDeviationText READ standardDeviationText NOTIFY changed)
    Q_PROPERTY(QString jitterText READ jitterText NOTIFY changed)
    Q_PROPERTY(QString stabilityText READ stabilityText NOTIFY changed)
    Q_PROPERTY(QString medianRateText READ medianRateText NOTIFY changed)
    Q_PROPERTY(QString standardRateText READ standardRateText NOTIFY changed)
    Q_PROPERTY(QString rateDistanceText READ rateDistanceText NOTIFY changed)
    Q_PROPERTY(bool hasFloor READ hasFloor NOTIFY changed)
    Q_PROPERTY(QString floorText READ floorText NOTIFY changed)
    Q_PROPERTY(QString floorWarning READ floorWarning NOTIFY changed)
    // A run timed by the motion sensor: the two clocks, in figures and in words.
    Q_PROPERTY(bool sensorRun READ sensorRun NOTIFY changed)
    Q_PROPERTY(QString clocksText READ clocksText NOTIFY changed)
    Q_PROPERTY(QString clocksVerdict READ clocksVerdict NOTIFY changed)
    // The median rate, the standard class and the floor's warnings go by the pad's own clock.
    Q_PROPERTY(bool ratesByPadClock READ ratesByPadClock NOTIFY changed)
public:
    static inline const QString exportFileName = QStringLiteral("Korvan_pollrate_data.csv");

    explicit PollrateDistribution(QObject* parent = nullptr);

    // A completed run: the sampler indexes that hold a sample, their intervals, and the positions
    // (in `intervals`) of its 3-sigma outliers.
    void takeRun(const QList<int>& indexes, const QList<double>& intervals, const QList<int>& outliers);
    // A run without gaps: index i holds intervals[i].
    void takeRun(const QList<double>& intervals, const QList<int>& outliers);
    // The sampler's floor for the next takeRun; unknown for an older sampler.
    void setFloor(const SamplerFloor& floor) { m_floor = floor; }
    // How the next takeRun was timed: by the motion sensor or not; whether the driver stamps the
    // pad's own time; and the pad's interval of each position of `intervals` (NaN for none).
    void setSensorRun(bool sensorRun, bool padClock, const QList<double>& padIntervals) {
        m_sensorRun = sensorRun;
        m_padClock = sensorRun && padClock;
        m_padIntervals = m_padClock ? padIntervals : QList<double>{};
        m_padTimesLost = false;
    }
    // A run timed at rest that an earlier padbench stored without the pad's clock: only this
    // computer's clock can be shown, and the view says why.
    void setSensorRunWithoutPadTimes() {
        setSensorRun(true, false, {});
        m_padTimesLost = true;
    }
    // No completed run (any more).
    void clear();

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] int count() const { return int(m_intervals.size()); }
    [[nodiscard]] int outlierCount() const { return int(m_outliers.size()); }
    [[nodiscard]] const QList<double>& intervals() const { return m_intervals; }
    [[nodiscard]] const QList<int>& indexes() const { return m_indexes; }
    // Positions in intervals().
    [[nodiscard]] const QList<int>& outliers() const { return m_outliers; }
    [[nodiscard]] bool isOutlier(qsizetype index) const { return m_outlierFlags.value(index, false); }
    [[nodiscard]] const IntervalFigures& figures() const { return m_figures; }
    [[nodiscard]] const IntervalHistogram& histogram() const { return m_histogram; }

    [[nodiscard]] QString outliersText() const;
    [[nodiscard]] int longCount() const { return int(m_figures.longCount); }
    [[nodiscard]] int bunchedCount() const { return int(m_figures.bunchedCount); }
    [[nodiscard]] QString longText() const;
    [[nodiscard]] QString bunchedText() const;
    [[nodiscard]] QString medianText() const; // "1.000 ms"
    [[nodiscard]] QString p1Text() const;
    [[nodiscard]] QString p99Text() const;
    [[nodiscard]] QString standardDeviationText() const;
    [[nodiscard]] QString jitterText() const;
    [[nodiscard]] QString stabilityText() const;    // "99.9 %"
    [[nodiscard]] QString medianRateText() const;   // "1025.641 Hz"
    [[nodiscard]] QString standardRateText() const; // "1000 Hz"
    [[nodiscard]] QString rateDistanceText() const; // "+2.56 %"

    [[nodiscard]] bool sensorRun() const { return m_ready && m_sensorRun; }
    [[nodiscard]] bool hasPadClock() const { return m_ready && m_padClock; }
    [[nodiscard]] const QList<double>& padIntervals() const { return m_padIntervals; }
    [[nodiscard]] const SamplerFloor& floor() const { return m_floor; }
    [[nodiscard]] const ClockComparison& clocks() const { return m_clocks; }
    // A run whose pad stamps its own time is quoted by that clock: reports held up on the way and
    // passed on together give intervals near 0 ms on this computer's clock, whose median then says
    // nothing of the pad's rate. Every other run by the computer's intervals.
    [[nodiscard]] bool ratesByPadClock() const { return hasPadClock() && m_padFigures.count > 0; }
    [[nodiscard]] const IntervalFigures& rateFigures() const { return ratesByPadClock() ? m_padFigures : m_figures; }
    // "By the pad's clock 1000.0 Hz · by this computer 999.8 Hz · difference ±0.120 ms (p99 0.400 ms)";
    // "" when the run was not timed by the sensor or has no pad time.
    [[nodiscard]] QString clocksText() const;
    // What the two clocks say, or why there is only one; "" for a run timed by the stick.
    [[nodiscard]] QString clocksVerdict() const;

    [[nodiscard]] bool hasFloor() const { return m_ready && m_floor.known; }
    // "Measuring floor: loop p99 3.000 µs, counter 10 MHz, priority realtime" (", priority high
    // (asked for realtime, not granted)" when the system gave less); "" without a floor.
    [[nodiscard]] QString floorText() const;
    // What the floor means for this rate, when it is too coarse for it: a loop p99 above a quarter
    // of the median interval, or a largest pass longer than one median interval. "" otherwise.
    [[nodiscard]] QString floorWarning() const;
    [[nodiscard]] bool floorTooCoarse() const;
    [[nodiscard]] bool floorStalled() const;

    // Writes the intervals of the completed run (with the pad's own interval of each, where the run
    // has them) to "Korvan_pollrate_data.csv" in the desktop
    // folder, or beside an earlier export under the next numbered name (export_file.h); nothing
    // here changes. On success emits dataSaved with the full path; every save emits saveFinished
    // with the text of its notice and, on success, the folder's file URL. A failure, or no
    // completed run, writes "write path err: " and the reason to the console.
    Q_INVOKABLE bool saveDataToLocal();

signals:
    void changed();
    void dataSaved(const QString& path);
    void saveFinished(bool saved, const QString& notice, const QUrl& folder);

private:
    bool m_ready = false;
    QList<int> m_indexes;
    QList<double> m_intervals;
    QList<int> m_outliers;
    SamplerFloor m_floor;
    QList<bool> m_outlierFlags;
    IntervalFigures m_figures;
    IntervalHistogram m_histogram;
    bool m_sensorRun = false;
    bool m_padClock = false;
    bool m_padTimesLost = false;
    QList<double> m_padIntervals;
    ClockComparison m_clocks;
    IntervalFigures m_padFigures;
};
