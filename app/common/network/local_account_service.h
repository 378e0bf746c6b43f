#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <vector>

// The local account service that a build without a maker service talks to: the program
// padbench-account-service beside padbench, started on first use as a child of this process.
//
// It listens on 127.0.0.1 only, on a free port that it picks and reports on its standard output
// ("listening|<port>"), so a second copy of padbench starts its own service beside this one without
// a conflict; both keep their accounts and their certificate in the same data folder. The service
// makes its own CA and server certificate there at its first start; the account client trusts that
// CA (read once the service listens) for this service alone. A new code comes back through the pipe
// of the service's standard output ("code|<phone>|<code>|<seconds valid>"), which only this process
// reads: it is never sent as an SMS, never written to a file and never written to the console.
//
// The service ends with this object (its standard input is closed, then it is killed if it has not
// gone), and also when this process dies, since its standard input then closes as well.
class LocalAccountService : public QObject {
    Q_OBJECT
public:
    using Ready = std::function<void(const QString& error)>;

    static constexpr std::chrono::milliseconds defaultStartTimeout = std::chrono::seconds(30);
    static constexpr int defaultCodeSeconds = 300;

    // `program` and `dataDir` empty: the ones of an installed padbench.
    explicit LocalAccountService(QString program = {}, QString dataDir = {}, QObject* parent = nullptr);
    ~LocalAccountService() override;

    // padbench-account-service in padbench's own folder.
    [[nodiscard]] static QString defaultProgram();
    // <the user's data folder>/padbench-account-service, where the service keeps accounts and certificate.
    [[nodiscard]] static QString defaultDataDir();

    [[nodiscard]] QString program() const { return m_program; }
    [[nodiscard]] QString dataDir() const { return m_dataDir; }
    // 0 (the default): a free port of the service's choice.
    void setPort(quint16 port) { m_port = port; }
    // How long the service may take from its start until it listens (its first start makes a certificate).
    void setStartTimeout(std::chrono::milliseconds timeout) { m_startTimeout = timeout; }

    // Starts the service unless it runs already; `ready` runs once it listens (error empty) or could
    // not be started (error says why), on this thread and only while `context` exists.
    void ensureRunning(QObject* context, Ready ready);
    [[nodiscard]] bool isRunning() const { return m_state == State::running; }

    // Valid while running.
    [[nodiscard]] QUrl baseAddress() const;
    [[nodiscard]] quint16 port() const { return m_listeningPort; }
    [[nodiscard]] QList<QSslCertificate> caCertificates() const { return m_ca; }
    [[nodiscard]] qint64 processId() const { return m_process ? m_process->processId() : 0; }

    // Ends the service now (and waits a little for it to go).
    void stop();

signals:
    // The service made a code for `phone`, valid for `validSeconds` from now.
    void codeIssued(const QString& phone, const QString& code, int validSeconds);

private:
    enum class State { stopped, starting, running };

    void _start();
    void _readOutput();
    void _finishStart(const QString& error);

    QString m_program;
    QString m_dataDir;
    quint16 m_port = 0;
    std::chrono::milliseconds m_startTimeout = defaultStartTimeout;
    State m_state = State::stopped;
    QProcess* m_process = nullptr;
    QByteArray m_pending; // standard output not yet split into lines
    QByteArray m_errors;  // the service's standard error (its reason when it cannot start)
    QTimer m_startTimer;
    quint16 m_listeningPort = 0;
    QList<QSslCertificate> m_ca;
    std::vector<std::pair<QPointer<QObject>, Ready>> m_waiting;
};
