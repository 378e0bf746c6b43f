#include "qt_serial_line.h"

#include "common/platform/performance_counter.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <memory>

// Lives on the line's own thread; every call comes queued.
class QtSerialLineWorker : public QObject {
    Q_OBJECT
public:
    void open(const QString& name) {
        close();
        m_port = std::make_unique<QSerialPort>();
        // A full path (a pseudo-terminal, a by-id link) is taken as it is, a name as the system's.
        m_port->setPortName(name);
        m_port->setBaudRate(1'000'000);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        m_port->setFlowControl(QSerialPort::NoFlowControl);
        connect(m_port.get(), &QSerialPort::readyRead, this, [this] {
            const qint64 now = performanceCounterNs();
            const QByteArray bytes = m_port->readAll();
            if (!bytes.isEmpty())
                emit received(bytes, now);
        });
        connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::NoError || !m_port || !m_port->isOpen())
                return;
            // A read or write that fails on an open port: the device is gone (or the other end of a
            // pseudo-terminal closed). Nothing more will come from it.
            if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                error == QSerialPort::WriteError) {
                const QString detail = m_port->errorString();
                close();
                emit failed(SerialLine::Failure::lost, detail);
            }
        });
        if (!m_port->open(QIODevice::ReadWrite)) {
            SerialLine::Failure failure = SerialLine::Failure::other;
            switch (m_port->error()) {
            case QSerialPort::DeviceNotFoundError:
                failure = SerialLine::Failure::notFound;
                break;
            case QSerialPort::PermissionError:
                // Also what Qt says of a port that another program holds.
                failure = SerialLine::Failure::noAccess;
                break;
            default:
                break;
            }
            const QString detail = m_port->errorString();
            m_port.reset();
            emit failed(failure, detail);
            return;
        }
        emit opened();
    }

    void close() {
        if (!m_port)
            return;
        m_port->disconnect(this);
        if (m_port->isOpen())
            m_port->close();
        m_port.reset();
    }

    void write(const QByteArray& bytes, quint64 tag) {
        if (!m_port || !m_port->isOpen())
            return;
        const qint64 now = performanceCounterNs();
        m_port->write(bytes);
        m_port->flush();
        emit wrote(tag, now);
    }

signals:
    void opened();
    void received(const QByteArray& bytes, qint64 hostNs);
    void wrote(quint64 tag, qint64 hostNs);
    void failed(SerialLine::Failure failure, const QString& detail);

private:
    std::unique_ptr<QSerialPort> m_port;
};

QtSerialLine::QtSerialLine(QObject* parent) : SerialLine(parent), m_worker(new QtSerialLineWorker) {
    m_thread.setObjectName(QStringLiteral("serial line"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &QtSerialLineWorker::opened, this, &SerialLine::opened);
    connect(m_worker, &QtSerialLineWorker::received, this, &SerialLine::received);
    connect(m_worker, &QtSerialLineWorker::wrote, this, &SerialLine::wrote);
    connect(m_worker, &QtSerialLineWorker::failed, this, &SerialLine::failed);
    m_thread.start();
}

QtSerialLine::~QtSerialLine() {
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->close(); }, Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void QtSerialLine::open(const QString& port) {
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, port] { w->open(port); }, Qt::QueuedConnection);
}

void QtSerialLine::close() {
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->close(); }, Qt::QueuedConnection);
}

void QtSerialLine::write(const QByteArray& bytes, quint64 tag) {
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, bytes, tag] { w->write(bytes, tag); }, Qt::QueuedConnection);
}

QList<QtSerialLine::Port> QtSerialLine::availablePorts() {
    QList<Port> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description()});
    return ports;
}

#include "qt_serial_line.moc"
