#pragma once

// Shared by the fuzz targets: a Qt application object for code that asks for one, standard output
// silenced (the code under test writes a diagnostic line for every input it drops, which would
// bury libFuzzer's own report), and a check that ends the run as a finding.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

inline void setUp() {
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // The diagnostics are flushed line by line; a stream that drops them without a system call
    // keeps each execution cheap (glibc's stdout is an assignable stream).
    static const cookie_io_functions_t discard{
        nullptr, [](void*, const char*, std::size_t size) -> ssize_t { return ssize_t(size); }, nullptr, nullptr};
    if (FILE* sink = ::fopencookie(nullptr, "w", discard))
        stdout = sink;
    static int argc = 1;
    static char name[] = "padbench-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

// A property the code must keep for every input; a violation is a finding like a crash.
#define FUZZ_CHECK(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::fail(#condition, __FILE__, __LINE__);                                                              \
    } while (false)
