#pragma once

#include "routes/gamepad_test/pollrate/models/duration_list_model.h"
#include "routes/gamepad_test/pollrate/models/pollrate_model.h"

#include <QObject>
#include <QProcessEnvironment>

class QProcess;
class SamplerLink;

// State of the report-rate page: the record of the current run, the sampler child that feeds it
// and the flag of the Begin/Reset button. The figure texts are what the result card shows,
// placeholders included; mean, rate and outliers are worked out once when the run completes.
class PollrateProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount WRITE setSampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
    Q_PROPERTY(bool btnReset READ btnReset WRITE setBtnReset NOTIFY btnResetChanged)
    Q_PROPERTY(QString outliersText READ outliersText NOTIFY figuresChanged)
    Q_PROPERTY(QString maxText READ maxText NOTIFY figuresChanged)
    Q_PROPERTY(QString minText READ minText NOTIFY figuresChanged)
    Q_PROPERTY(QString avgText READ avgText NOTIFY figuresChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY figuresChanged)
    Q_PROPERTY(DurationListModel* durationList READ durationList CONSTANT)
public:
    static constexpr int defaultSampleCount = 1000;

    explicit PollrateProvider(QObject* parent = nullptr);
    ~PollrateProvider() override;

    [[nodiscard]] int sampleCount() const { return m_sampleCount; }
    // The count of the next reset and run; the page calls reset() right after.
    void setSampleCount(int count);
    [[nodiscard]] int receivedCount() const { return m_receivedCount; }
    [[nodiscard]] bool complete() const { return m_receivedCount == m_sampleCount; }
    [[nodiscard]] bool btnReset() const { return m_btnReset; }
    void setBtnReset(bool on);

    [[nodiscard]] QString outliersText() const; // "1/1000", or "--/---" until complete
    [[nodiscard]] QString maxText() const;      // "8.000 ms", or "----" before the first sample
    [[nodiscard]] QString minText() const;
    [[nodiscard]] QString avgText() const; // "----" until complete
    [[nodiscard]] QString rateText() const;

    [[nodiscard]] DurationListModel* durationList() { return &m_durationList; }
    [[nodiscard]] const PollRate& pollRate() const { return m_pollRate; }
    // Outliers of the completed run; empty while it is not complete.
    [[nodiscard]] const QList<int>& outliers() const { return m_outliers; }
    // The sampler child of the latest Begin, or null.
    [[nodiscard]] QProcess* process() const;

    // Where the sampler is (by default beside the app) and the environment it runs in (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);

    // Starts the sampler for `sampleCount` samples; returns at once.
    Q_INVOKABLE void getStd();
    // Takes in one line of sampler output; anything but an interval line is ignored.
    Q_INVOKABLE void listData(const QString& line);
    // Kills the child and starts an empty record of `sampleCount` entries.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void killProcess();
    // The page goes away: the child is killed.
    Q_INVOKABLE void dispose();

signals:
    void sampleCountChanged();
    void receivedCountChanged();
    void completeChanged();
    void btnResetChanged();
    void figuresChanged();

private:
    void updateCompletedFigures();

    PollRate m_pollRate;
    DurationListModel m_durationList;
    SamplerLink* m_link;
    int m_sampleCount = defaultSampleCount;
    int m_receivedCount = 0;
    bool m_btnReset = false;
    QList<int> m_outliers;
    QString m_avgText;
    QString m_rateText;
    QString m_outliersText;
};
