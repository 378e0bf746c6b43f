#pragma once

#include <cstddef>

namespace stickprobe {

// Protocol output on standard output. Every call hands its text to the stream in one write and
// flushes, so the reader receives each line the moment it is produced.
void writeLine(const char* text);                    // text + "\n", flushed
void writeRaw(const char* data, std::size_t length); // exactly these bytes, flushed

// The final "exit|0": no line end and no explicit flush; it goes out when the process exits.
void writeExitMarker();

// A diagnostic line on standard error. Pending protocol output is flushed first so that a
// diagnostic never overtakes an earlier protocol line.
void diagnostic(const char* prefix, const char* detail);

} // namespace stickprobe
