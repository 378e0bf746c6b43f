/*
 * Forms a program's file name and full path from its base name, without checking that it exists.
 */
#include "program_file.h"

#include <QCoreApplication>

QString programFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

QString programBesideApp(const QString& baseName) {
    return QCoreApplication::applicationDirPath() + u'/' + programFileName(baseName);
}
