#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The rig's serial port as the latency run sees it: open a port, write bytes, receive bytes, each
// stamped on the performance counter (performance_counter.h) where the port is served, so that the
// user-interface thread's own delays never enter a stamp. QtSerialLine is the real one; tests put
// a pseudo-terminal behind it, or a scripted line in its place.
class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    enum class Failure {
        notFound, // no such port
        noAccess, // the user may not open it, or another program holds it
        lost,     // it went away while open (the rig was pulled out)
        other,
    };
    Q_ENUM(Failure)

    // Opens `port` at the rig's 1 Mbaud, 8N1; opened() or failed() follows. A port open before is
    // closed first.
    virtual void open(const QString& port) = 0;
    // Closes the port; nothing more is received. Idempotent.
    virtual void close() = 0;
    // Writes `bytes`; wrote() follows with `tag` and the counter's time just before they went to the
    // system.
    virtual void write(const QByteArray& bytes, quint64 tag) = 0;

signals:
    void opened();
    // Bytes in the order they came, and when they had come.
    void received(const QByteArray& bytes, qint64 hostNs);
    void wrote(quint64 tag, qint64 hostNs);
    void failed(SerialLine::Failure failure, const QString& detail);
};
