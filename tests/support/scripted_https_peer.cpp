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
    m_server.setSslConfiguration(config);
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedHttpsPeer::baseAddress() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_server.serverPort()));
}

QByteArray ScriptedHttpsPeer::head(int status, const QByteArray& contentType, qint64 contentLength) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\n";
    if (contentLength >= 0)
        text += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return text + "Connection: close\r\n\r\n";
}

void ScriptedHttpsPeer::accept() {
    while (m_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection());
        if (!socket)
            continue;
        auto request = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket, answered] {
            if (*answered && socket->property("endless").toBool())
                ++m_closedByClient;
            socket->deleteLater();
        });
        const auto read = [this, socket, request, answered] {
            *request += socket->readAll();
            if (*answered)
                return;
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qint64 length = 0;
            for (const QByteArray& line : request->left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (request->size() < end + 4 + length)
                return;
            *answered = true;
            ++m_requests;
            answer(socket);
        };
        connect(socket, &QIODevice::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

void ScriptedHttpsPeer::answer(QSslSocket* socket) {
    socket->write(m_answer.head + m_answer.body);
    if (!m_answer.endless) {
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("endless", true);
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, socket] { topUp(socket); });
    topUp(socket);
}

void ScriptedHttpsPeer::topUp(QSslSocket* socket) {
    if (m_answer.body.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (socket->bytesToWrite() + socket->encryptedBytesToWrite() < queued)
        socket->write(m_answer.body);
}
