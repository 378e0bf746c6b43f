#pragma once

#include "common/process/line_splitter.h"

#include <QStringList>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <condition_variable>
#include <mutex>
#include <thread>

// Reads a child's standard output on a thread of its own and keeps its complete lines until the
// user-interface thread takes them, a batch at a time. A sampler flushes every line the moment
// its sample is taken: read on the user-interface thread, 1000 to 8000 lines a second would wake
// that thread as often. Here they wake only this reader, and the user-interface thread takes
// whatever has come once per frame.
//
// Use: make a reader, give the child writeEnd() as its standard output (dup2 in the child), call
// startReading() once the child has been started (the reader closes its own copy of the write
// end, so the end of the child's output is seen as soon as the child has ended), then take()
// batches. Lines are cut and checked as LineSplitter does; the unterminated last piece comes with
// the end of the output. Linux only.
class OutputReader {
public:
    OutputReader();
    // Stops reading (at once, also when something else still holds the pipe) and waits for the
    // reading thread.
    ~OutputReader();
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // False when no pipe could be made; the child then gets no output channel.
    [[nodiscard]] bool valid() const { return m_readEnd >= 0; }
    // The end the child writes to; -1 after startReading().
    [[nodiscard]] int writeEnd() const { return m_writeEnd; }

    void startReading();

    struct Batch {
        QStringList lines;
        bool ended = false;   // the output has closed and every line of it is in this or an earlier batch
        int malformed = 0;    // lines dropped since the last batch: not UTF-8
        int overlong = 0;     // lines dropped since the last batch: longer than LineSplitter::maxLineBytes
    };
    // Everything that has come since the last take, in order.
    [[nodiscard]] Batch take();
    // Waits up to `ms` for the end of the output; true when it has come.
    bool waitForEnd(int ms);

private:
    void run();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    int m_wakeRead = -1; // a second pipe that ends the reading thread's wait on destruction
    int m_wakeWrite = -1;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_endCondition;
    QStringList m_lines;
    bool m_ended = false;
    int m_malformed = 0;
    int m_overlong = 0;

    LineSplitter m_splitter; // the reading thread's own
};

#else
// Elsewhere the child's output is read on the user-interface thread, as it comes (SamplerLink
// falls back to that when the reader is not valid).
class OutputReader {
public:
    [[nodiscard]] bool valid() const { return false; }
    [[nodiscard]] int writeEnd() const { return -1; }
    void startReading() {}
    struct Batch {
        QStringList lines;
        bool ended = true;
        int malformed = 0;
        int overlong = 0;
    };
    [[nodiscard]] Batch take() { return {}; }
    bool waitForEnd(int) { return true; }
};
#endif
