#pragma once

// A stand-in for the sampler: a shell script that writes what a test needs, when it needs it,
// including lines cut in the middle and output that is still in the pipe when the child is killed.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

class FakeSampler {
public:
    // `body` is the shell text run after "#!/bin/sh"; $MARKER names a file it may create.
    explicit FakeSampler(const QString& body) {
        m_program = m_dir.filePath(QStringLiteral("fake-sampler"));
        QFile script(m_program);
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n" + body.toUtf8() + '\n');
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    [[nodiscard]] QString program() const { return m_program; }
    [[nodiscard]] QString marker() const { return m_dir.filePath(QStringLiteral("marker")); }

    // The app's environment plus MARKER.
    [[nodiscard]] QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARKER"), marker());
        return env;
    }

    // Waits for the marker without running the event loop, so that nothing the child wrote is
    // read before the test acts.
    [[nodiscard]] bool waitForMarkerBlocking(int timeoutMs = 20000) const {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(marker()) && timer.elapsed() < timeoutMs)
            QThread::msleep(10);
        return QFileInfo::exists(marker());
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

// Whether a process with this id is still in the process table (a zombie counts).
inline bool processExists(qint64 pid) {
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}
