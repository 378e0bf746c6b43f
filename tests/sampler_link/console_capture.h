#pragma once

// Test helpers shared by the sampler-link, poll-rate and pace tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Sends the process's standard output into a temporary file for as long as it lives, so that a
// test can read the console lines of the code under test. When it ends, everything captured is
// written on to the real output as well, so that test failure messages are never swallowed.
class ConsoleCapture {
public:
    ConsoleCapture() {
        m_file.open();
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~ConsoleCapture() {
        const QByteArray captured = text().toUtf8();
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        std::fwrite(captured.constData(), 1, std::size_t(captured.size()), stdout);
        std::fflush(stdout);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Everything written since the capture began.
    [[nodiscard]] QString text() {
        std::fflush(stdout);
        QFile reader(m_file.fileName());
        return reader.open(QIODevice::ReadOnly) ? QString::fromUtf8(reader.readAll()) : QString();
    }

    // The captured lines that equal `line`.
    [[nodiscard]] qsizetype count(const QString& line) { return text().split(u'\n').count(line); }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
