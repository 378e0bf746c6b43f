/*
 * Builds the desktop path as text without checking that the folder exists. On Windows,
 * desktopFolder hands the system's answer and the process environment to the two-argument
 * windowsDesktopFolder, which turns to the one-argument overload when that answer is empty;
 * elsewhere the fallback starts from the home folder. An empty string means "unknown", and the two
 * functions that append a file name pass it on, since a separator added to it would point at the
 * root.
 */
#include "desktop_folder.h"

#include <QDir>
#include <QStandardPaths>

QString windowsDesktopFolder(const QProcessEnvironment& environment) {
    QString profile = environment.value(QStringLiteral("USERPROFILE"));
    // "C:\Users\name\" and "C:\Users\name" are the same folder.
    while (profile.size() > 1 && (profile.endsWith(u'\\') || profile.endsWith(u'/')))
        profile.chop(1);
    return profile.isEmpty() ? QString() : profile + QStringLiteral("\\Desktop");
}

QString windowsDesktopFolder(const QString& knownFolder, const QProcessEnvironment& environment) {
    // Slashes are turned first so that the loop has only backslashes to test:
    // "C:/Users/name/Desktop/" ends as "C:\Users\name\Desktop".
    QString folder = QString(knownFolder).replace(u'/', u'\\');
    // "D:\" stays as it is; "C:\Users\name\OneDrive\Desktop\" loses its last backslash.
    while (folder.size() > 1 && folder.endsWith(u'\\') && !folder.endsWith(QStringLiteral(":\\")))
        folder.chop(1);
    return folder.isEmpty() ? windowsDesktopFolder(environment) : folder;
}

QString windowsDesktopFilePath(const QProcessEnvironment& environment, const QString& fileName) {
    const QString folder = windowsDesktopFolder(environment);
    return folder.isEmpty() ? QString() : folder + u'\\' + fileName;
}

QString desktopFolder() {
    // Windows: the known folder; Linux: XDG_DESKTOP_DIR of the user-dirs file, else ~/Desktop.
    const QString named = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
#ifdef Q_OS_WIN
    return windowsDesktopFolder(named, QProcessEnvironment::systemEnvironment());
#else
    if (!named.isEmpty())
        return QDir::toNativeSeparators(named);
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : QDir::toNativeSeparators(home + QStringLiteral("/Desktop"));
#endif
}

QString desktopFilePath(const QString& fileName) {
    const QString folder = desktopFolder();
    return folder.isEmpty() ? QString() : folder + QDir::separator() + fileName;
}
