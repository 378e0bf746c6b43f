/*
 * Finds the desktop folder; on Windows an unset or empty profile variable gives an empty text, not
 * a bare "\Desktop".
 */
#include "desktop_folder.h"

#include <QStandardPaths>

QString desktopFolder() {
#ifdef Q_OS_WIN
    const QString profile = qEnvironmentVariable("USERPROFILE");
    return profile.isEmpty() ? QString() : profile + QStringLiteral("\\Desktop");
#else
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
#endif
}
