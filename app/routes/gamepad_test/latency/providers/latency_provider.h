#pragma once

#include "routes/gamepad_test/latency/models/latency_result.h"
#include "routes/gamepad_test/latency/providers/latency_figure_table.h"
#include "routes/gamepad_test/latency/providers/latency_run.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>

#include <map>
#include <memory>

class PadUnderTest;
class SamplerLink;
class SerialLine;

// State of the latency page: the rig's port, the button it is wired to, the number of presses,
// the connection the user names; the self-test on that port, which must pass before a pad run
// counts; the pad run with its progress and running median; and the figures of the last finished
// run. It owns the serial line and the sampler child ("stickprobe latency"), neither of which the
// run owns: the run gets the line, and the pad's events of the chosen button from the sampler.
//
// Whatever ends a run early (the rig or the pad pulled out, a pad that never answers, a port that
// is no rig, Reset, another pad, the page left) keeps what was measured and says why in notice.
class LatencyProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList ports READ ports NOTIFY portsChanged)
    Q_PROPERTY(QStringList portDescriptions READ portDescriptions NOTIFY portsChanged)
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(int button READ button WRITE setButton NOTIFY buttonChanged)
    Q_PROPERTY(QStringList buttonLabels READ buttonLabels NOTIFY buttonLabelsChanged)
    Q_PROPERTY(int presses READ presses WRITE setPresses NOTIFY pressesChanged)
    Q_PROPERTY(int connection READ connection WRITE setConnection NOTIFY connectionChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool selfTesting READ selfTesting NOTIFY stateChanged)
    Q_PROPERTY(int pressesDone READ pressesDone NOTIFY progressChanged)
    Q_PROPERTY(int pressesPlanned READ pressesPlanned NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(QString medianSoFarText READ medianSoFarText NOTIFY progressChanged)
    Q_PROPERTY(bool selfTestPassed READ selfTestPassed NOTIFY selfTestChanged)
    Q_PROPERTY(bool selfTestFailed READ selfTestFailed NOTIFY selfTestChanged)
    Q_PROPERTY(QString selfTestText READ selfTestText NOTIFY selfTestChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool resultIsSelfTest READ resultIsSelfTest NOTIFY resultChanged)
    Q_PROPERTY(LatencyFigureTable* figures READ figures CONSTANT)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY resultChanged)
    Q_PROPERTY(QString countsText READ countsText NOTIFY resultChanged)
    Q_PROPERTY(QString boundText READ boundText NOTIFY resultChanged)
    Q_PROPERTY(QString gridText READ gridText NOTIFY resultChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString padName READ padName NOTIFY resultChanged)
    // The button check shows its latency mode (the page's switch between the two).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    enum class SelfTest { none, passed, failed };
    Q_ENUM(SelfTest)
    enum Connection { cable, bluetooth, dongle };
    Q_ENUM(Connection)
    static constexpr int kSelfTestPresses = 100;

    // Without a line the holder makes a QtSerialLine of its own.
    explicit LatencyProvider(PadUnderTest* pad = nullptr, SerialLine* line = nullptr, QObject* parent = nullptr);
    ~LatencyProvider() override;

    [[nodiscard]] QStringList ports() const { return m_ports; }
    [[nodiscard]] QStringList portDescriptions() const { return m_descriptions; }
    [[nodiscard]] QString port() const { return m_port; }
    void setPort(const QString& port);
    [[nodiscard]] int button() const { return m_button; }
    void setButton(int button);
    [[nodiscard]] QStringList buttonLabels() const;
    [[nodiscard]] int presses() const { return m_presses; }
    void setPresses(int presses);
    [[nodiscard]] int connection() const { return m_connection; }
    void setConnection(int connection);
    [[nodiscard]] static QString connectionName(int connection);

    [[nodiscard]] bool running() const { return m_run->running() || m_waitingForSampler; }
    [[nodiscard]] bool selfTesting() const {
        return m_run->running() && m_run->options().mode == LatencyRun::Mode::selfTest;
    }
    [[nodiscard]] int pressesDone() const { return m_waitingForSampler ? 0 : m_run->pressesDone(); }
    [[nodiscard]] int pressesPlanned() const { return m_run->options().presses; }
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] QString medianSoFarText() const;
    [[nodiscard]] SelfTest selfTest() const;
    [[nodiscard]] bool selfTestPassed() const { return selfTest() == SelfTest::passed; }
    [[nodiscard]] bool selfTestFailed() const { return selfTest() == SelfTest::failed; }
    [[nodiscard]] QString selfTestText() const;
    [[nodiscard]] bool hasResult() const { return m_hasResult; }
    [[nodiscard]] bool resultIsSelfTest() const { return m_result.selfTest; }
    [[nodiscard]] LatencyFigureTable* figures() { return &m_figures; }
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString countsText() const;
    [[nodiscard]] QString boundText() const;
    [[nodiscard]] QString gridText() const;
    [[nodiscard]] QString notice() const { return m_notice; }
    [[nodiscard]] QString padName() const { return m_resultPad; }
    [[nodiscard]] bool shown() const { return m_shown; }
    // Showing the mode lists the ports afresh.
    void setShown(bool on) {
        if (on == m_shown)
            return;
        m_shown = on;
        if (on)
            refreshPorts();
        emit shownChanged();
    }

    // The finished run's verdicts and the self-test the pad run counted on.
    [[nodiscard]] const LatencyOutcome& outcome() const { return m_result; }
    [[nodiscard]] const LatencyOutcome& selfTestOutcome() const { return m_selfTestResult; }
    [[nodiscard]] const LatencyRun& run() const { return *m_run; }
    [[nodiscard]] QString resultPadIdentity() const { return m_resultPadIdentity; }
    [[nodiscard]] int resultButton() const { return m_resultButton; }
    [[nodiscard]] int resultConnection() const { return m_resultConnection; }

    // Where the sampler is (by default beside the app) and its environment (by default the app's).
    void setSamplerProgram(const QString& program);
    void setSamplerEnvironment(const QProcessEnvironment& environment);
    // Test seam: the run's options start from these (schedule, timeouts).
    void setRunOptions(const LatencyRun::Options& options) { m_baseOptions = options; }

    // Shows a stored run (the history's): its figures as the page showed them; runs nothing.
    void showStored(const LatencyOutcome& outcome, const QString& padName, double driftPpm);

    Q_INVOKABLE void refreshPorts();
    // The self-test on the chosen port: the rig's output wired to its own input.
    Q_INVOKABLE void beginSelfTest();
    // A pad run on the pad under test; refused (notice) without a passed self-test on this port.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void reset();
    // The page goes: a running run stops and says so.
    Q_INVOKABLE void leavePage();
    Q_INVOKABLE void dispose();

signals:
    void portsChanged();
    void portChanged();
    void buttonChanged();
    void buttonLabelsChanged();
    void pressesChanged();
    void connectionChanged();
    void stateChanged();
    void progressChanged();
    void selfTestChanged();
    void resultChanged();
    void noticeChanged();
    void shownChanged();
    // A pad run finished whole: the history keeps it.
    void padRunCompleted();

private:
    void startRun(LatencyRun::Mode mode);
    void startPadRun();
    void samplerLine(const QString& line);
    void samplerEnded(int how, int exitCode);
    void runFinished();
    void setNotice(const QString& text);
    void clearResult();
    void stopSampler();
    [[nodiscard]] QString stopNotice() const;
    [[nodiscard]] QString buttonLabel(int button) const;

    QPointer<PadUnderTest> m_pad;
    SerialLine* m_line = nullptr;
    std::unique_ptr<SerialLine> m_ownLine;
    LatencyRun* m_run = nullptr;
    SamplerLink* m_sampler = nullptr;
    LatencyRun::Options m_baseOptions;

    QStringList m_ports;
    QStringList m_descriptions;
    QString m_port;
    int m_button = 0;
    int m_presses = 1000;
    int m_connection = cable;

    // Self-tests by port, this session: whether each passed.
    std::map<QString, bool> m_selfTests;
    LatencyOutcome m_selfTestResult;
    QString m_selfTestSummary;

    bool m_waitingForSampler = false;
    bool m_samplerClockSeen = false;
    bool m_samplerPadSeen = false;
    bool m_stopForPad = false;
    QString m_padStop;
    std::map<int, int> m_otherButtons; // button → changes seen, of buttons other than the chosen one
    quint64 m_runSeed = 1;

    bool m_hasResult = false;
    LatencyOutcome m_result;
    QString m_resultPad;
    QString m_resultPadIdentity;
    double m_resultDriftPpm = 0.0;
    int m_resultButton = 0;
    int m_resultConnection = cable;
    LatencyFigureTable m_figures;
    QString m_notice;
    bool m_shown = false;
};
