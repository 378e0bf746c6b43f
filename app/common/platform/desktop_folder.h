#pragma once

#include <QProcessEnvironment>
#include <QString>

// The user's desktop folder, where the app's exports are written. Each system has its own rule;
// the Windows rule is a pure function of the environment, so that any system can check it.

// The desktop folder on this system, in native form, or an empty text when it cannot be told.
[[nodiscard]] QString desktopFolder();

// `fileName` in the desktop folder, in native form, or an empty text when the folder cannot be told.
[[nodiscard]] QString desktopFilePath(const QString& fileName);

// The Windows rule: the profile folder of "USERPROFILE" followed by "\Desktop", or an empty text
// when the variable is unset or empty.
[[nodiscard]] QString windowsDesktopFolder(const QProcessEnvironment& environment);

// `fileName` in windowsDesktopFolder(environment), joined by a backslash, or an empty text when
// there is no such folder.
[[nodiscard]] QString windowsDesktopFilePath(const QProcessEnvironment& environment, const QString& fileName);
