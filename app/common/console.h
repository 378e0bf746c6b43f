#pragma once

#include <QString>

// Writes one plain diagnostic line to standard output (no time stamp, no level) and flushes it,
// so the line is in place even if the process ends right after. Never pass a secret.
void consoleLine(const QString& line);
