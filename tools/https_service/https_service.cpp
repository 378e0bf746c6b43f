#include "https_service.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    default:
        return "Status";
    }
}

HttpResponse plainError(int status) {
    return {status, "text/plain", reasonPhrase(status)};
}

} // namespace

// Hands each accepted socket descriptor to the service, which does the TLS itself: so that every
// connection is counted and timed from its first moment, the handshake included.
class HttpsService::Listener : public QTcpServer {
public:
    explicit Listener(HttpsService* service) : m_service(service) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_service->_accept(descriptor); }

private:
    HttpsService* m_service;
};

struct HttpsService::Connection {
    QByteArray buffer;
    bool answered = false; // one request per connection; anything after it is dropped
    QTimer* deadline = nullptr;
};

HttpsService::HttpsService(Handler handler, QObject* parent)
    : HttpsService(AsyncHandler([handler = std::move(handler)](const HttpRequest& request, Reply reply) {
                       reply(handler ? handler(request) : plainError(404));
                   }),
                   parent) {}

HttpsService::HttpsService(AsyncHandler handler, QObject* parent)
    : QObject(parent), m_server(std::make_unique<Listener>(this)), m_handler(std::move(handler)) {}

HttpsService::~HttpsService() {
    m_server->close();
    // The open connections go while the listener is still there.
    const QList<QSslSocket*> sockets = findChildren<QSslSocket*>(Qt::FindDirectChildrenOnly);
    for (QSslSocket* socket : sockets)
        delete socket;
}

bool HttpsService::listen(const QList<QSslCertificate>& chain, const QSslKey& key, const QHostAddress& address,
                          quint16 port, QString* error) {
    if (chain.isEmpty() || key.isNull()) {
        if (error) {
            *error = QStringLiteral("no server certificate or key");
        }
        return false;
    }
    m_configuration = QSslConfiguration::defaultConfiguration();
    m_configuration.setLocalCertificateChain(chain);
    m_configuration.setPrivateKey(key);
    m_configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    if (!m_server->listen(address, port)) {
        if (error) {
            *error = m_server->errorString();
        }
        return false;
    }
    return true;
}

void HttpsService::close() {
    m_server->close();
}

quint16 HttpsService::port() const {
    return m_server->serverPort();
}

void HttpsService::_accept(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++m_open;
    if (m_open >= m_limits.maxConnections)
        m_server->pauseAccepting();
    connect(socket, &QObject::destroyed, this, &HttpsService::_closed);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // A failed handshake, a reset, a peer that went: nothing more can come of this connection.
    connect(socket, &QAbstractSocket::errorOccurred, socket, &QObject::deleteLater);

    auto connection = std::make_shared<Connection>();
    // One timer for the connection's current stage: the handshake, the request, the answer.
    connection->deadline = new QTimer(socket);
    connection->deadline->setSingleShot(true);
    connect(connection->deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connection->deadline->start(m_limits.handshakeTimeout);
    connect(socket, &QSslSocket::encrypted, socket, [connection, timeout = m_limits.requestTimeout] {
        if (!connection->answered)
            connection->deadline->start(timeout);
    });
    connect(socket, &QIODevice::readyRead, this, [this, socket, connection] { _read(socket, connection); });

    socket->setSslConfiguration(m_configuration);
    socket->startServerEncryption();
}

void HttpsService::_closed() {
    --m_open;
    if (m_open < m_limits.maxConnections && m_server->isListening())
        m_server->resumeAccepting();
}

void HttpsService::_read(QSslSocket* socket, const std::shared_ptr<Connection>& connection) {
    QByteArray& buffer = connection->buffer;
    if (connection->answered) {
        socket->readAll();
        return;
    }
    buffer += socket->readAll();

    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > maxHeaderBytes) {
            _answer(socket, connection, plainError(431));
        }
        return;
    }

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        _answer(socket, connection, plainError(400));
        return;
    }

    HttpRequest request;
    request.method = requestLine[0];
    QByteArray target = requestLine[1];
    if (const qsizetype query = target.indexOf('?'); query >= 0) {
        target.truncate(query);
    }
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
    while (request.path.startsWith(QLatin1Char('/'))) {
        request.path.remove(0, 1);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    if (request.hasHeader("transfer-encoding")) {
        _answer(socket, connection, plainError(501));
        return;
    }
    bool lengthOk = true;
    const qlonglong length =
        request.hasHeader("content-length") ? request.header("content-length").toLongLong(&lengthOk) : 0;
    if (!lengthOk || length < 0) {
        _answer(socket, connection, plainError(400));
        return;
    }
    if (length > maxBodyBytes) {
        _answer(socket, connection, plainError(413));
        return;
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length) {
        return; // the rest of the body is still on its way
    }
    request.body = buffer.mid(bodyStart, length);
    buffer.clear();
    connection->answered = true;
    // The request is whole: the handler's own work is not the peer's idling.
    connection->deadline->stop();

    QPointer<QSslSocket> guard(socket);
    m_handler(request, [this, guard, connection](const HttpResponse& response) {
        if (guard)
            _answer(guard, connection, response);
    });
}

void HttpsService::_answer(QSslSocket* socket, const std::shared_ptr<Connection>& connection,
                           const HttpResponse& response) {
    connection->answered = true;
    connection->deadline->stop();
    if (response.delayMs > 0) {
        QTimer::singleShot(response.delayMs, socket,
                           [this, socket, connection, response] { _send(socket, connection, response); });
    } else {
        _send(socket, connection, response);
    }
}

void HttpsService::_send(QSslSocket* socket, const std::shared_ptr<Connection>& connection,
                         const HttpResponse& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty()) {
        head += "Content-Type: " + response.contentType + "\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const QByteArray answer = head + response.body;
    if (response.stallAfterBytes >= 0) {
        // The connection stays open until the client gives up (or the service closes).
        socket->write(answer.left(response.stallAfterBytes));
        return;
    }
    socket->write(answer);
    socket->disconnectFromHost();
    // A peer that does not take the answer (or never closes its end) does not keep the connection.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        connection->deadline->start(m_limits.lingerTimeout);
}
