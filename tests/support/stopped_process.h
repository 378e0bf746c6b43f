#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>

#include <csignal>
#include <sys/types.h>

// Keeps a process stopped (SIGSTOP) until it goes out of scope: a daemon that is hung or very busy,
// whose callers get no answer.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid) : m_pid(pid) { m_stopped = pid > 0 && ::kill(m_pid, SIGSTOP) == 0; }
    ~StoppedProcess() { resume(); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    [[nodiscard]] bool stopped() const { return m_stopped; }
    void resume() {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    pid_t m_pid;
    bool m_stopped = false;
};

// The process that owns the Secret Service on the session bus (the keyring daemon), or 0.
inline pid_t secretServicePid() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString service = QStringLiteral("org.freedesktop.secrets");
    if (!bus || !bus->isServiceRegistered(service))
        return 0;
    return pid_t(bus->servicePid(service).value());
}
