#include "local_account_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const QString programName = QStringLiteral("padbench-account-service");

} // namespace

LocalAccountService::LocalAccountService(QString program, QString dataDir, QObject* parent)
    : QObject(parent), m_program(program.isEmpty() ? defaultProgram() : std::move(program)),
      m_dataDir(dataDir.isEmpty() ? defaultDataDir() : std::move(dataDir)) {
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        stop();
        _finishStart(QStringLiteral("it did not start listening within %1 s")
                         .arg(std::chrono::duration<double>(m_startTimeout).count()));
    });
}

LocalAccountService::~LocalAccountService() {
    m_waiting.clear();
    stop();
}

QString LocalAccountService::defaultProgram() {
#ifdef Q_OS_WIN
    const QString file = programName + QStringLiteral(".exe");
#else
    const QString file = programName;
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

QString LocalAccountService::defaultDataDir() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(programName);
}

QUrl LocalAccountService::baseAddress() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_listeningPort));
}

void LocalAccountService::ensureRunning(QObject* context, Ready ready) {
    if (m_state == State::running) {
        ready(QString());
        return;
    }
    m_waiting.emplace_back(context, std::move(ready));
    if (m_state == State::stopped)
        _start();
}

void LocalAccountService::_start() {
    m_state = State::starting;
    m_pending.clear();
    m_errors.clear();
    m_listeningPort = 0;
    m_ca.clear();

    auto* process = new QProcess(this);
    m_process = process;
    // Standard input stays an open pipe: the service ends when it closes.
    process->setProgram(m_program);
    process->setArguments({QStringLiteral("--for-app"), QStringLiteral("--port"), QString::number(m_port),
                           QStringLiteral("--data-dir"), m_dataDir});
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            _readOutput();
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        if (process == m_process)
            m_errors += process->readAllStandardError().right(4096);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process != m_process || error != QProcess::FailedToStart)
            return;
        m_process = nullptr;
        process->deleteLater();
        _finishStart(QStringLiteral("%1: %2").arg(m_program, process->errorString()));
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus) {
        if (process != m_process)
            return;
        m_errors += process->readAllStandardError();
        m_process = nullptr;
        process->deleteLater();
        const bool wasStarting = m_state == State::starting;
        m_state = State::stopped; // the next request starts it again
        if (wasStarting) {
            const QList<QByteArray> lines = m_errors.trimmed().split('\n');
            QString reason = QString::fromUtf8(lines.constLast()).trimmed();
            reason.remove(programName + QStringLiteral(": "));
            _finishStart(reason.isEmpty() ? QStringLiteral("it ended with exit code %1").arg(exitCode) : reason);
        }
    });
    m_startTimer.start(m_startTimeout);
    process->start(QIODevice::ReadWrite);
}

void LocalAccountService::_readOutput() {
    m_pending += m_process->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() == 2 && fields[0] == "listening" && m_state == State::starting) {
            bool ok = false;
            const uint port = fields[1].toUInt(&ok);
            if (!ok || port == 0 || port > 65535)
                continue;
            m_listeningPort = static_cast<quint16>(port);
            // The CA that the service made (or found) in its data folder before it started listening.
            m_ca = QSslCertificate::fromPath(QDir(m_dataDir).filePath(QStringLiteral("tls/ca.pem")), QSsl::Pem);
            if (m_ca.isEmpty()) {
                stop();
                _finishStart(QStringLiteral("its certificate authority cannot be read from ") + m_dataDir);
                continue;
            }
            m_state = State::running;
            _finishStart(QString());
        } else if ((fields.size() == 3 || fields.size() == 4) && fields[0] == "code") {
            // The seconds the code is valid for come last; a service that does not say gives five minutes.
            bool ok = false;
            const int validSeconds = fields.value(3).toInt(&ok);
            emit codeIssued(QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]),
                            ok && validSeconds > 0 ? validSeconds : defaultCodeSeconds);
        }
    }
    // A line without an end is no line yet; one that never ends is not kept for ever.
    if (m_pending.size() > 4096)
        m_pending.clear();
}

void LocalAccountService::_finishStart(const QString& error) {
    m_startTimer.stop();
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& [context, ready] : waiting) {
        if (context && ready)
            ready(error);
    }
}

void LocalAccountService::stop() {
    m_state = State::stopped;
    m_startTimer.stop();
    QProcess* process = m_process;
    if (!process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    // Closing its standard input asks the service to end; a service that does not is killed.
    process->closeWriteChannel();
    if (!process->waitForFinished(2000)) {
        process->kill();
        process->waitForFinished(2000);
    }
    // Possibly called from one of the process's own signals: it goes once they are done.
    process->deleteLater();
}
