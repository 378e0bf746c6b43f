#pragma once

#include <QString>

// Programs that the app starts.

// The file name of program `baseName` on this system: "<baseName>.exe" on Windows, `baseName` elsewhere.
[[nodiscard]] QString programFileName(const QString& baseName);

// Program `baseName` installed beside the app's own executable, by its absolute path, so that neither
// the working directory nor PATH can put another program in its place.
[[nodiscard]] QString programBesideApp(const QString& baseName);
