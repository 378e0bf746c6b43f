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

QString windowsDesktopFilePath(const QProcessEnvironment& environment, const QString& fileName) {
    const QString folder = windowsDesktopFolder(environment);
    return folder.isEmpty() ? QString() : folder + u'\\' + fileName;
}

QString desktopFolder() {
#ifdef Q_OS_WIN
    return windowsDesktopFolder(QProcessEnvironment::systemEnvironment());
#else
    // XDG_DESKTOP_DIR of the user-dirs file, else ~/Desktop.
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
#endif
}

QString desktopFilePath(const QString& fileName) {
#ifdef Q_OS_WIN
    return windowsDesktopFilePath(QProcessEnvironment::systemEnvironment(), fileName);
#else
    const QString folder = desktopFolder();
    return folder.isEmpty() ? QString() : folder + QDir::separator() + fileName;
#endif
}
