#pragma once

#include <QString>
#include <QTemporaryFile>

// Sends everything written to the process's standard output into a temporary file for as long as
// it lives, so that a test can read the console lines of the code under test; at the end the
// captured text goes on to the real standard output.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the capture began.
    [[nodiscard]] QString text();

private:
    QTemporaryFile m_file;
    int m_savedStdout = -1;
};
