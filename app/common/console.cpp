#include "console.h"

#include <cstdio>
#include <mutex>

void consoleLine(const QString& line) {
    // The input worker writes from its own thread: keep lines whole.
    static std::mutex mutex;
    const QByteArray bytes = line.toUtf8() + '\n';
    std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
