#pragma once

#include <QProcessEnvironment>
#include <QString>

// The user's desktop folder, where the app's exports are written: the folder the system names
// (Windows' known folder, which follows a desktop redirected to OneDrive, a roaming profile or by
// group policy; on Linux XDG_DESKTOP_DIR of the user-dirs file), else the profile's "Desktop".
// The Windows rule is a pure function of what the system says, so that any system can check it.

// The desktop folder on this system, in native form, or an empty text when it cannot be told.
[[nodiscard]] QString desktopFolder();

// `fileName` in the desktop folder, in native form, or an empty text when the folder cannot be told.
[[nodiscard]] QString desktopFilePath(const QString& fileName);

// The Windows rule: the known folder (FOLDERID_Desktop, as QStandardPaths gives it) when the system
// names one, else the fallback below; in native form without a trailing backslash.
[[nodiscard]] QString windowsDesktopFolder(const QString& knownFolder, const QProcessEnvironment& environment);

// The fallback: the profile folder of "USERPROFILE" followed by "\Desktop", or an empty text
// when the variable is unset or empty.
[[nodiscard]] QString windowsDesktopFolder(const QProcessEnvironment& environment);

// `fileName` in windowsDesktopFolder(environment), joined by a backslash, or an empty text when
// there is no such folder.
[[nodiscard]] QString windowsDesktopFilePath(const QProcessEnvironment& environment, const QString& fileName);
