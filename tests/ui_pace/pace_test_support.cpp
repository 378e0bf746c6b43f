/*
 * Steers sampler children through environment variables, which a child copies when it starts, so a
 * change must come before the start and leaves running children as they are.
 */
#include "pace_test_support.h"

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
    // Clears first, so that no rate, axes or step left by padForChildren() reaches the still pads.
    noPadForChildren();
    qputenv("LD_PRELOAD", PADSHIM_PATH);
    qputenv("PADSHIM_PADS", pads.toUtf8());
}

QString PaceTestSupport::freshDesktop() {
    // An empty path tells the test that the folder could not be made.
    m_home = std::make_unique<TemporaryHome>();
    return m_home->isValid() ? m_home->desktop() : QString();
}

QString PaceTestSupport::readText(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
