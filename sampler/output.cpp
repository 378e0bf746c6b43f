/*
 * Sends protocol text through standard output's buffer and diagnostics to standard error.
 */
#include "output.h"

#include <cstdio>
#include <cstring>

namespace stickprobe {

void writeRaw(const char* data, std::size_t length) {
    std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}

void writeLine(const char* text) {
    char buffer[256];
    const std::size_t n = std::strlen(text);
    // Leaves room for the line end: up to 254 characters go out together with it, while longer
    // text is written first and flushed by the writeRaw that follows.
    if (n + 1 < sizeof buffer) {
        std::memcpy(buffer, text, n);
        buffer[n] = '\n';
        writeRaw(buffer, n + 1);
    } else {
        std::fwrite(text, 1, n, stdout);
        writeRaw("\n", 1);
    }
}

void writeExitMarker() {
    std::fputs("exit|0", stdout);
}

void diagnostic(const char* prefix, const char* detail) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s\n", prefix, detail);
}

} // namespace stickprobe
