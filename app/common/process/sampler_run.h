#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class QProcess;
class SamplerLink;

// What the two test holders that run the sampler share: the sample count of the next run, the
// count of samples in so far, the flag of the Begin/Reset button, and the link to the sampler
// child whose lines feed the holder's listData.
class SamplerRun : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount WRITE setSampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY receivedCountChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
    Q_PROPERTY(bool btnReset READ btnReset WRITE setBtnReset NOTIFY btnResetChanged)
public:
    ~SamplerRun() override;

    [[nodiscard]] int sampleCount() const { return m_sampleCount; }
    // The count of the next reset and run; the page calls reset() right after.
    void setSampleCount(int count);
    [[nodiscard]] int receivedCount() const { return m_receivedCount; }
    [[nodiscard]] bool complete() const { return m_receivedCount == m_sampleCount; }
    [[nodiscard]] bool btnReset() const { return m_btnReset; }
    void setBtnReset(bool on);

    // The sampler child of the latest Begin, or null.
    [[nodiscard]] QProcess* process() const;
    // Where the sampler is (by default beside the app) and the environment it runs in (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);

    // Takes in one line of sampler output.
    virtual void listData(const QString& line) = 0;

    Q_INVOKABLE void killProcess();
    // The page goes away: the child is killed.
    Q_INVOKABLE void dispose();

signals:
    void sampleCountChanged();
    void receivedCountChanged();
    void completeChanged();
    void btnResetChanged();

protected:
    SamplerRun(int sampleCount, QObject* parent);

    void startSampler(const QStringList& arguments);
    // Stops the child and drops the link, so that no line reaches a holder that is being
    // destroyed: the first thing a holder's destructor does.
    void releaseSampler();

    // A change of the counters: take a Progress before it, set the count, then notify() tells the
    // observers what really changed.
    struct Progress {
        int receivedCount;
        bool complete;
    };
    [[nodiscard]] Progress progress() const { return {m_receivedCount, complete()}; }
    void setReceivedCount(int count) { m_receivedCount = count; }
    void notify(const Progress& before);

private:
    SamplerLink* m_link;
    int m_sampleCount;
    int m_receivedCount = 0;
    bool m_btnReset = false;
};
