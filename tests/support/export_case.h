#pragma once

#include "temporary_home.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// The fixture of a test of one export: a home of the test's own whose desktop is the default one
// (emptied before each case), and the file the export writes there, by the name `fileName`.
class ExportCase : public QObject {
    Q_OBJECT
public:
    explicit ExportCase(QString fileName) : m_fileName(std::move(fileName)) {}

protected:
    [[nodiscard]] QString desktop() const { return m_home->desktop(); }
    [[nodiscard]] QString target() const { return desktop() + u'/' + m_fileName; }
    // The file's bytes, empty when it cannot be read.
    [[nodiscard]] static QByteArray readAll(const QString& path);

private slots:
    // QtTest calls these by name for the derived test classes too.
    void initTestCase();
    void init();

private:
    std::unique_ptr<TemporaryHome> m_home;
    QString m_fileName;
};
