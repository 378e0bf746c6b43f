#pragma once

#include "routes/gamepad_test/resolution/models/pace_table_model.h"
#include "routes/gamepad_test/resolution/models/resolution_model.h"

#include <QObject>
#include <QProcessEnvironment>

class QProcess;
class SamplerLink;

// State of the pace page: the table of the current run and its figures, the sampler child that
// feeds it, the tested axis, the sample count and the flag of the Begin/Reset button.
class ResolutionProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount WRITE setSampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(int testAxis READ testAxis WRITE setTestAxis NOTIFY testAxisChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
    Q_PROPERTY(bool btnReset READ btnReset WRITE setBtnReset NOTIFY btnResetChanged)
    Q_PROPERTY(qint64 minPace READ minPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 maxPace READ maxPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 avgPace READ avgPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 singleLevel READ singleLevel NOTIFY figuresChanged)
    Q_PROPERTY(qint64 singleLevelAvg READ singleLevelAvg NOTIFY figuresChanged)
    Q_PROPERTY(PaceTableModel* paceTable READ paceTable CONSTANT)
public:
    static constexpr int defaultSampleCount = 1001;
    static inline const QString exportFileName = QStringLiteral("Korvan_pace_data.txt");

    explicit ResolutionProvider(QObject* parent = nullptr);
    ~ResolutionProvider() override;

    [[nodiscard]] int sampleCount() const { return m_sampleCount; }
    // The count of the next reset and run; the page calls reset() right after.
    void setSampleCount(int count);
    [[nodiscard]] int testAxis() const { return m_testAxis; }
    // 0 left X, 1 left Y, 2 right X, 3 right Y; the page calls reset() right after.
    void setTestAxis(int axis);
    [[nodiscard]] int receivedCount() const { return m_receivedCount; }
    [[nodiscard]] bool complete() const { return m_receivedCount == m_sampleCount; }
    [[nodiscard]] bool btnReset() const { return m_btnReset; }
    void setBtnReset(bool on);

    [[nodiscard]] qint64 minPace() const { return m_model.minPace; }
    [[nodiscard]] qint64 maxPace() const { return m_model.maxPace; }
    [[nodiscard]] qint64 avgPace() const { return m_model.avgPace; }
    [[nodiscard]] qint64 singleLevel() const { return m_model.singleLevel(); }
    [[nodiscard]] qint64 singleLevelAvg() const { return m_model.singleLevelAvg(); }
    [[nodiscard]] qint64 paceSum() const { return m_paceSum; }

    [[nodiscard]] PaceTableModel* paceTable() { return &m_paceTable; }
    // The record; its entry list is replaced by every reset, so read it again after a change.
    [[nodiscard]] const ResolutionModel& model() const { return m_model; }
    // The sampler child of the latest Begin, or null.
    [[nodiscard]] QProcess* process() const;

    // Where the sampler is (by default beside the app) and the environment it runs in (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);

    // Starts the sampler for `sampleCount` samples of `testAxis`; returns at once.
    Q_INVOKABLE void getStd();
    // Takes in one line of sampler output; anything but a sample line is ignored.
    Q_INVOKABLE void listData(const QString& line);
    // Kills the child and starts a table of `sampleCount` empty entries.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void killProcess();
    // The page goes away: the child is killed.
    Q_INVOKABLE void dispose();

    // Writes the table and its figures to "Korvan_pace_data.txt" on the desktop, replacing the
    // file whole. On success emits dataSaved with the full path; a failure writes
    // "write path err: " and the error to the console.
    Q_INVOKABLE bool saveDataToLocal();

signals:
    void sampleCountChanged();
    void testAxisChanged();
    void receivedCountChanged();
    void completeChanged();
    void btnResetChanged();
    void figuresChanged();
    void dataSaved(const QString& path);

private:
    ResolutionModel m_model;
    PaceTableModel m_paceTable;
    SamplerLink* m_link;
    int m_sampleCount = defaultSampleCount;
    int m_testAxis = 0;
    int m_receivedCount = 0;
    qint64 m_paceSum = 0;
    bool m_btnReset = false;
};
