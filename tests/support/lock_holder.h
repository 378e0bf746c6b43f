#pragma once

#include <QProcess>
#include <QString>

// A second process (history-lock-holder) that holds the lock of a history file from start() until
// release() or its end.
class LockHolder {
public:
    LockHolder() = default;
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { release(); }

    // `mode` "exclusive" (no one else reads or writes) or "writer" (others read, nobody writes);
    // true once the lock is held.
    bool start(const QString& path, const QString& mode) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(LOCK_HOLDER_PATH), {path, mode});
        if (!m_process.waitForStarted(30000))
            return false;
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(30000))
                return false;
        }
        return m_process.readLine().trimmed() == "held";
    }
    // Lets go of the lock and waits for the process to end; true when it ended well.
    bool release() {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(30000);
            return false;
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};
