#pragma once

#include "common/process/sampler_run.h"
#include "routes/gamepad_test/resolution/models/pace_table_model.h"
#include "routes/gamepad_test/resolution/models/resolution_model.h"

#include <QUrl>

// State of the pace page: the table of the current run and its figures, the sampler child that
// feeds it, the tested axis, the sample count and the flag of the Begin/Reset button. A line the
// holder refuses is a lost sample: its entry stays empty, the entry after it has no step (a step
// across the gap would be two), and the figures count only the steps between received samples.
class ResolutionProvider : public SamplerRun {
    Q_OBJECT
    Q_PROPERTY(int testAxis READ testAxis WRITE setTestAxis NOTIFY testAxisChanged)
    Q_PROPERTY(qint64 minPace READ minPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 maxPace READ maxPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 avgPace READ avgPace NOTIFY figuresChanged)
    Q_PROPERTY(qint64 singleLevel READ singleLevel NOTIFY figuresChanged)
    Q_PROPERTY(qint64 singleLevelAvg READ singleLevelAvg NOTIFY figuresChanged)
    Q_PROPERTY(PaceTableModel* paceTable READ paceTable CONSTANT)
    Q_PROPERTY(QString stillNotice READ stillNotice NOTIFY testAxisChanged)
public:
    static constexpr int defaultSampleCount = 1001;
    static inline const QString exportFileName = QStringLiteral("Korvan_pace_data.txt");

    explicit ResolutionProvider(QObject* parent = nullptr);
    ~ResolutionProvider() override;

    [[nodiscard]] int testAxis() const { return m_testAxis; }
    // 0 left X, 1 left Y, 2 right X, 3 right Y; the page calls reset() right after.
    void setTestAxis(int axis);

    [[nodiscard]] qint64 minPace() const { return m_model.minPace; }
    [[nodiscard]] qint64 maxPace() const { return m_model.maxPace; }
    [[nodiscard]] qint64 avgPace() const { return m_model.avgPace; }
    [[nodiscard]] qint64 singleLevel() const { return m_model.singleLevel(); }
    [[nodiscard]] qint64 singleLevelAvg() const { return m_model.singleLevelAvg(); }
    [[nodiscard]] qint64 paceSum() const { return m_paceSum; }

    [[nodiscard]] PaceTableModel* paceTable() { return &m_paceTable; }
    // The record; its entry list is replaced by every reset, so read it again after a change.
    [[nodiscard]] const ResolutionModel& model() const { return m_model; }

    // "Move the right stick slowly along X": what to do while the pad is still, for this axis.
    [[nodiscard]] QString stillNotice() const;

    // Starts the sampler for `sampleCount` samples of `testAxis`; returns at once. The rows of an
    // earlier run that stopped early are cleared first.
    Q_INVOKABLE void getStd();
    // Kills the child and starts a table of `sampleCount` empty entries.
    Q_INVOKABLE void reset();

    // Shows a stored run: its table as it was kept (the value of each entry taken from `testAxis`)
    // and its figures, every entry that holds a sample counted as received. No sampler is started.
    void showStored(int testAxis, const QList<PaceState>& entries, qint64 minPace, qint64 maxPace, qint64 avgPace);

    // Writes the table and its figures to "Korvan_pace_data.txt" on the desktop, or beside an
    // earlier export under the next numbered name (export_file.h); the table stays as it is. On
    // success emits dataSaved with the full path; every save emits saveFinished with the text of
    // its notice and, on success, the folder's file URL. A failure writes "write path err: " and
    // the error to the console.
    Q_INVOKABLE bool saveDataToLocal();

protected:
    // A sample line "|<index>|<lx>|<ly>|<rx>|<ry>|<speed>"; lines of fewer than 4 fields are ignored.
    void takeDataLine(const QString& line) override;
    void holdChanges() override;
    void releaseChanges() override;

signals:
    void testAxisChanged();
    void figuresChanged();
    void dataSaved(const QString& path);
    void saveFinished(bool saved, const QString& notice, const QUrl& folder);

private:
    ResolutionModel m_model;
    PaceTableModel m_paceTable;
    int m_testAxis = 0;
    qint64 m_paceSum = 0;
    // Steps counted into m_paceSum: an entry after a lost one has no step.
    qint64 m_steps = 0;
    // figuresChanged is due at the end of the batch being taken in.
    bool m_figuresHeld = false;
};
