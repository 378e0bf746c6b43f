/*
 * Moves a child's output from a pipe into a list of lines on a separate thread. The constructor
 * makes the pipes, startReading launches run, and run appends lines and drop counts under m_mutex
 * for take to collect. The thread uses the descriptors and the splitter without the lock, so the
 * read ends may be closed only after the join.
 */
#include "output_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace {

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

OutputReader::OutputReader() {
    int output[2];
    int wake[2];
    // O_CLOEXEC keeps these descriptors out of the programs the app executes; the copy that dup2
    // makes in the child does not carry the flag.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        // The members are still -1 here, so valid() reports false.
        return;
    }
    m_readEnd = output[0];
    m_writeEnd = output[1];
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
}

OutputReader::~OutputReader() {
    if (m_thread.joinable()) {
        // A grandchild may still hold the write end: the reading thread must not wait for it.
        const char stop = 's';
        while (::write(m_wakeWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    closeFd(m_readEnd);
    closeFd(m_writeEnd);
    closeFd(m_wakeRead);
    closeFd(m_wakeWrite);
}

void OutputReader::startReading() {
    if (!valid() || m_thread.joinable())
        return;
    // While this process holds a write end, read never reports the end of the output.
    closeFd(m_writeEnd);
    m_thread = std::thread([this] { run(); });
}

OutputReader::Batch OutputReader::take() {
    Batch batch;
    const std::lock_guard lock(m_mutex);
    batch.lines.swap(m_lines);
    batch.ended = m_ended;
    batch.malformed = std::exchange(m_malformed, 0);
    batch.overlong = std::exchange(m_overlong, 0);
    return batch;
}

bool OutputReader::waitForEnd(int ms) {
    std::unique_lock lock(m_mutex);
    // Without a thread nobody would signal the condition, so the wait would only use up its time.
    if (!m_thread.joinable())
        return m_ended;
    return m_endCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ended; });
}

void OutputReader::run() {
    QStringList lines;
    const auto keep = [&lines](const QString& line) { lines.append(line); };
    int malformedSeen = 0;
    int overlongSeen = 0;
    char buffer[16384];
    pollfd fds[2] = {{m_readEnd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents != 0)
            break; // stopped: whatever is still unread belongs to a child nobody listens to
        const ssize_t n = ::read(m_readEnd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        // Lines go to the local list first, so the lock is held only for the append.
        m_splitter.feed(QByteArrayView(buffer, n), keep);
        // The splitter counts from its start; the batch carries what is new.
        const int malformed = m_splitter.malformedLines() - malformedSeen;
        const int overlong = m_splitter.overlongLines() - overlongSeen;
        malformedSeen += malformed;
        overlongSeen += overlong;
        const std::lock_guard lock(m_mutex);
        m_lines.append(lines);
        m_malformed += malformed;
        m_overlong += overlong;
        lines.clear();
    }
    // End of output, a read error and a stop all come here, so m_ended is set in each case.
    m_splitter.finish(keep);
    const std::lock_guard lock(m_mutex);
    m_lines.append(lines);
    m_malformed += m_splitter.malformedLines() - malformedSeen;
    m_overlong += m_splitter.overlongLines() - overlongSeen;
    m_ended = true;
    m_endCondition.notify_all();
}
