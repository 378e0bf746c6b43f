#include "performance_counter.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <time.h>
#endif

qint64 performanceCounterNs() {
#ifdef Q_OS_WIN
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return counterTicksToNs(quint64(count.QuadPart), quint64(frequency.QuadPart));
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
#endif
}
