#include "export_case.h"

#include "common/platform/desktop_folder.h"

#include <QFile>
#include <QTest>

QByteArray ExportCase::readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ExportCase::initTestCase() {
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void ExportCase::init() {
    QVERIFY(m_home->emptyDesktop());
    QCOMPARE(desktopFolder(), desktop());
}
