#pragma once

#include "common/rig/serial_line.h"

#include <QList>
#include <QThread>

class QtSerialLineWorker;

// A SerialLine on Qt Serial Port. The port lives on a thread of its own, where each chunk is
// stamped the moment it is read and each write the moment before it is handed to the system; the
// signals reach the owner's thread queued.
class QtSerialLine : public SerialLine {
    Q_OBJECT
public:
    explicit QtSerialLine(QObject* parent = nullptr);
    ~QtSerialLine() override;

    void open(const QString& port) override;
    void close() override;
    void write(const QByteArray& bytes, quint64 tag) override;

    // The serial ports this computer lists, by the name to open ("COM5", "/dev/ttyUSB0") and what
    // the system says they are.
    struct Port {
        QString name;
        QString description;
    };
    [[nodiscard]] static QList<Port> availablePorts();

private:
    QThread m_thread;
    QtSerialLineWorker* m_worker = nullptr;
};
