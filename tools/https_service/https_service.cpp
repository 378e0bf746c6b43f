/*
 * Accepts TLS connections and answers one HTTP request on each. _accept() gives every socket its
 * own Connection, and _read() collects bytes there until headers and body are complete, then calls
 * the handler and passes the result to _send(). Malformed or oversized requests get a plain error
 * without reaching the handler. Everything runs on signals in the object's event loop, so a slow
 * handler holds up all connections.
 */
#include "https_service.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <memory>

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
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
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
    // The 0 is the delay; stallAfterBytes keeps its default, so errors are sent whole and the
    // connection closes.
    return {status, "text/plain", reasonPhrase(status), 0};
}

} // namespace

struct HttpsService::Connection {
    QByteArray buffer;
    bool answered = false; // one request per connection; anything after it is dropped
};

HttpsService::HttpsService(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpsService::_accept);
}

bool HttpsService::listen(const QList<QSslCertificate>& chain, const QSslKey& key, const QHostAddress& address,
                          quint16 port, QString* error) {
    if (chain.isEmpty() || key.isNull()) {
        if (error) {
            *error = QStringLiteral("no server certificate or key");
        }
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    m_server.setSslConfiguration(config);
    if (!m_server.listen(address, port)) {
        if (error) {
            *error = m_server.errorString();
        }
        return false;
    }
    return true;
}

void HttpsService::close() {
    // Stops listening only; connections already accepted carry on.
    m_server.close();
}

quint16 HttpsService::port() const {
    return m_server.serverPort();
}

void HttpsService::_accept() {
    while (m_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection());
        if (!socket) {
            continue;
        }
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Owned by the lambda below, so the state lasts as long as the socket's signal connection
        // and goes when the socket is deleted.
        auto connection = std::make_shared<Connection>();
        connect(socket, &QIODevice::readyRead, this, [this, socket, connection] { _read(socket, *connection); });
        // Bytes that arrived before the connect above have already had their readyRead; without
        // this call a request sent at once could wait forever.
        if (socket->bytesAvailable() > 0) {
            _read(socket, *connection);
        }
    }
}

// Runs for every batch of data and parses the buffer from its start each time, until a whole
// request is there.
void HttpsService::_read(QSslSocket* socket, Connection& connection) {
    QByteArray& buffer = connection.buffer;
    if (connection.answered) {
        socket->readAll();
        return;
    }
    buffer += socket->readAll();

    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // Bounds the memory used for a client that never sends the blank line ending the headers.
        if (buffer.size() > maxHeaderBytes) {
            connection.answered = true;
            _send(socket, plainError(431));
        }
        return;
    }

    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        connection.answered = true;
        _send(socket, plainError(400));
        return;
    }

    HttpRequest request;
    request.method = requestLine[0];
    QByteArray target = requestLine[1];
    // Cut before decoding, so an encoded question mark stays in the path: "/a%3Fb?x=1" becomes
    // "a?b".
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
        // Skips lines without a colon or with nothing before it.
        if (colon <= 0) {
            continue;
        }
        // insert() replaces, so the last of several headers with the same name wins.
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    // Chunked bodies are not decoded here, so their end could not be found.
    if (request.hasHeader("transfer-encoding")) {
        connection.answered = true;
        _send(socket, plainError(501));
        return;
    }
    bool lengthOk = true;
    const qlonglong length =
        request.hasHeader("content-length") ? request.header("content-length").toLongLong(&lengthOk) : 0;
    if (!lengthOk || length < 0) {
        connection.answered = true;
        _send(socket, plainError(400));
        return;
    }
    // Judged by the announced length, so the refusal does not wait for the body to arrive.
    if (length > maxBodyBytes) {
        connection.answered = true;
        _send(socket, plainError(413));
        return;
    }
    // Skips the four bytes of the blank line. With headerEnd 100 and length 20, the body starts at
    // 104 and the request is complete at 124 bytes.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length) {
        return; // the rest of the body is still on its way
    }
    request.body = buffer.mid(bodyStart, length);
    buffer.clear();
    // Set before the answer goes out, so that data arriving during a delay cannot start a second
    // one.
    connection.answered = true;

    const HttpResponse response = m_handler ? m_handler(request) : plainError(404);
    if (response.delayMs > 0) {
        // With socket as the context, the timer is dropped if the client leaves and the socket is
        // deleted first. The response is captured by value because the local one is gone by then.
        QTimer::singleShot(response.delayMs, socket, [socket, response] { _send(socket, response); });
    } else {
        _send(socket, response);
    }
}

void HttpsService::_send(QSslSocket* socket, const HttpResponse& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty()) {
        head += "Content-Type: " + response.contentType + "\r\n";
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const QByteArray answer = head + response.body;
    // The count starts at the status line, not at the body: 12 sends just "HTTP/1.1 200".
    if (response.stallAfterBytes >= 0) {
        // The connection stays open until the client gives up (or the service closes).
        socket->write(answer.left(response.stallAfterBytes));
        return;
    }
    socket->write(answer);
    // Closes only after the pending bytes are written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}
