#include "pace_test_support.h"

#include <QDir>
#include <QFile>

void PaceTestSupport::padForChildren(int rateHz, int step) {
    qputenv("LD_PRELOAD", PADSHIM_PATH);
    qputenv("PADSHIM_RATE", QByteArray::number(rateHz));
    qputenv("PADSHIM_AXES", "0,1");
    qputenv("PADSHIM_STEP", QByteArray::number(step));
    qputenv("PADSHIM_START_MS", "50");
}

void PaceTestSupport::noPadForChildren() {
    for (const char* name :
         {"LD_PRELOAD", "PADSHIM_RATE", "PADSHIM_AXES", "PADSHIM_STEP", "PADSHIM_START_MS", "PADSHIM_PADS"})
        qunsetenv(name);
}

void PaceTestSupport::stillPadsForChildren(const QString& pads) {
    noPadForChildren();
    qputenv("LD_PRELOAD", PADSHIM_PATH);
    qputenv("PADSHIM_PADS", pads.toUtf8());
}

QString PaceTestSupport::freshDesktop() {
    // On Linux the desktop is XDG_DESKTOP_DIR of the user-dirs file under XDG_CONFIG_HOME, else
    // $HOME/Desktop: an empty config folder leaves the latter.
    m_home = std::make_unique<QTemporaryDir>();
    const QString home = m_home->path();
    QDir(home).mkpath(QStringLiteral("config"));
    QDir(home).mkpath(QStringLiteral("Desktop"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    return home + QStringLiteral("/Desktop");
}

QString PaceTestSupport::readText(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
