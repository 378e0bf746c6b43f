/*
 * Accepts TLS connections on loopback, collects each client's bytes and writes back prepared
 * answers. accept() gives a socket its own buffer and read handler; the handler cuts complete
 * requests out of the buffer and passes the next answer to answer(), which leaves the socket open,
 * closes it or hands it to topUp(). If the handshake settled on h2, readHttp2() replies from the
 * setHttp2Reset() values instead. The request counter spans all connections, and setHttp2Reset()
 * has to precede start(), which fixes the protocols on offer.
 */
#include "scripted_https_peer.h"

#include "certificate_maker.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <memory>

namespace {

// How much an endless body keeps queued: enough to keep the connection busy, little enough that
// the bytes the client took are close to what was written.
constexpr qint64 queued = 64 * 1024;

} // namespace

ScriptedHttpsPeer::ScriptedHttpsPeer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &ScriptedHttpsPeer::accept);
}

bool ScriptedHttpsPeer::start(const QString& certificateDir) {
    QFile keyFile(CertificateMaker::keyPath(certificateDir));
    if (!keyFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(QSslCertificate::fromPath(CertificateMaker::certificatePath(certificateDir)));
    config.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (m_http2)
        config.setAllowedNextProtocols({QByteArrayLiteral("h2")});
    m_server.setSslConfiguration(config);
    // Port 0 lets the system pick a free port, so baseAddress() is usable only after this
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void ScriptedHttpsPeer::setHttp2Reset(int status, qint64 contentLength, quint32 resetCode) {
    m_http2 = true;
    m_http2Status = status;
    m_http2Length = contentLength;
    m_resetCode = resetCode;
}

QUrl ScriptedHttpsPeer::baseAddress() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_server.serverPort()));
}

// A negative length leaves Content-Length out, while 0 is still written. `keepAlive` changes only
// the header text; whether the socket stays open depends on Answer::keepOpen.
QByteArray ScriptedHttpsPeer::head(int status, const QByteArray& contentType, qint64 contentLength, bool keepAlive) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\n";
    if (contentLength >= 0)
        text += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return text + (keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
}

ScriptedHttpsPeer::Answer ScriptedHttpsPeer::nextAnswer() {
    // With two answers, requests 0, 1, 2 take entries 0, 1, 1. An empty list gives index -1, for
    // which value() returns a default Answer with no bytes.
    const Answer answer = m_answers.value(std::min<qsizetype>(m_requests, m_answers.size() - 1));
    ++m_requests;
    return answer;
}

void ScriptedHttpsPeer::accept() {
    while (m_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection());
        if (!socket)
            continue;
        ++m_connections;
        // Shared pointers, because the handler is copied into the connection and both copies must
        // work on the same buffer: a request may arrive in several pieces.
        auto request = std::make_shared<QByteArray>();
        auto prefaceSeen = std::make_shared<bool>(false);
        // Only endless answers count here, since this side never disconnects those itself.
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            if (socket->property("endless").toBool())
                ++m_closedByClient;
            socket->deleteLater();
        });
        const auto read = [this, socket, request, prefaceSeen] {
            *request += socket->readAll();
            if (socket->sslConfiguration().nextNegotiatedProtocol() == "h2") {
                readHttp2(socket, *request, *prefaceSeen);
                return;
            }
            // One request after the other, as long as the answers keep the connection open.
            while (!socket->property("answered").toBool()) {
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qint64 length = 0;
                for (const QByteArray& line : request->left(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // With the blank line at 80 and a length of 10, the request is complete at 80 + 4
                // + 10 = 94 bytes; until then the next readyRead tries again.
                if (request->size() < end + 4 + length)
                    return;
                request->remove(0, end + 4 + length);
                answer(socket, nextAnswer());
            }
        };
        connect(socket, &QIODevice::readyRead, this, read);
        // Bytes that came in before the connect above may cause no further readyRead, so they are
        // read at once.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

namespace {

// The 9-byte frame header is big-endian: 24-bit length, type, flags, 31-bit stream number with the
// top bit cleared. A payload of 300 bytes gives the length bytes 00 01 2c.
QByteArray frame(quint8 type, quint8 flags, quint32 stream, const QByteArray& payload) {
    QByteArray out;
    const auto size = static_cast<quint32>(payload.size());
    out += char(size >> 16);
    out += char(size >> 8);
    out += char(size);
    out += char(type);
    out += char(flags);
    out += char((stream >> 24) & 0x7f);
    out += char(stream >> 16);
    out += char(stream >> 8);
    out += char(stream);
    return out + payload;
}

// An HPACK literal header field without indexing, its name from the static table (index < 15).
QByteArray literal(quint8 nameIndex, const QByteArray& value) {
    // The value's length must stay below 127, the most that fits in this single byte without a
    // continuation.
    return QByteArray(1, char(nameIndex)) + char(value.size()) + value;
}

} // namespace

void ScriptedHttpsPeer::readHttp2(QSslSocket* socket, QByteArray& buffer, bool& prefaceSeen) {
    static const QByteArray preface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";
    if (!prefaceSeen) {
        if (buffer.size() < preface.size())
            return;
        buffer.remove(0, preface.size());
        prefaceSeen = true;
        socket->write(frame(4, 0, 0, {})); // the server's SETTINGS: all defaults
    }
    while (buffer.size() >= 9) {
        // The cast through quint8 keeps bytes from 0x80 up from being sign-extended where char is
        // signed.
        const auto byte = [&buffer](int i) { return static_cast<quint32>(static_cast<quint8>(buffer[i])); };
        const quint32 length = (byte(0) << 16) | (byte(1) << 8) | byte(2);
        if (buffer.size() < 9 + qsizetype(length))
            return;
        const quint8 type = static_cast<quint8>(buffer[3]);
        const quint8 flags = static_cast<quint8>(buffer[4]);
        const quint32 stream = ((byte(5) & 0x7f) << 24) | (byte(6) << 16) | (byte(7) << 8) | byte(8);
        buffer.remove(0, 9 + length);
        // Flag 1 marks the client's ACK of our own SETTINGS, which must not be acknowledged in
        // turn.
        if (type == 4 && !(flags & 1)) {
            socket->write(frame(4, 1, 0, {})); // SETTINGS ACK
        } else if (type == 1) {
            // A request: its head, then the reset instead of the body.
            ++m_requests;
            QByteArray block;
            const QByteArray status = QByteArray::number(m_http2Status);
            block += literal(0x08, status);                   // :status
            // content-type (static index 31) and content-length (28): the index goes on past the
            // 4-bit prefix of 15 in a second byte.
            const QByteArray length = QByteArray::number(m_http2Length);
            // Index 31 becomes 0f 10 and index 28 becomes 0f 0d; char(16) is the length of
            // "application/json".
            block += QByteArray("\x0f") + char(31 - 15) + char(16) + QByteArray("application/json");
            block += QByteArray("\x0f") + char(28 - 15) + char(length.size()) + length;
            // Flag 0x4 is END_HEADERS. END_STREAM stays unset, so the client still expects a body
            // when the reset arrives.
            socket->write(frame(1, 0x4, stream, block));
            QByteArray code(4, '\0');
            code[0] = char(m_resetCode >> 24);
            code[1] = char(m_resetCode >> 16);
            code[2] = char(m_resetCode >> 8);
            code[3] = char(m_resetCode);
            socket->write(frame(3, 0, stream, code));
        }
    }
}

void ScriptedHttpsPeer::answer(QSslSocket* socket, const Answer& answer) {
    socket->write(answer.head + answer.body);
    // "answered" stays unset here, so the read loop goes on to the next request; `endless`
    // overrides `keepOpen`.
    if (answer.keepOpen && !answer.endless)
        return;
    socket->setProperty("answered", true);
    if (!answer.endless) {
        // Data still queued is sent before the socket closes.
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("endless", true);
    // The body is captured by value because the handler outlives `answer`. Each time encrypted
    // bytes leave, the queue is refilled.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, socket, body = answer.body] { topUp(socket, body); });
    topUp(socket, answer.body);
}

void ScriptedHttpsPeer::topUp(QSslSocket* socket, const QByteArray& body) {
    // An empty body would never raise the queued amount, and the loop below would not end.
    if (body.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Both plain and encrypted bytes count as queued. Leaving TLS overhead aside, a 1000-byte body
    // is written 66 times into an empty queue.
    while (socket->bytesToWrite() + socket->encryptedBytesToWrite() < queued)
        socket->write(body);
}
