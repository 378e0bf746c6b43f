#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QHostAddress>
#include <QObject>
#include <QSslServer>

#include <functional>

class QSslCertificate;
class QSslKey;
class QSslSocket;

// A small HTTPS server: one request per connection, answered by a handler and then closed.
// Enough for a local account service and for test fakes; not a general web server.
class HttpsService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit HttpsService(Handler handler, QObject* parent = nullptr);

    // Serves TLS with this certificate chain and key; port 0 takes a free port.
    bool listen(const QList<QSslCertificate>& chain, const QSslKey& key, const QHostAddress& address, quint16 port,
                QString* error);
    void close();
    [[nodiscard]] quint16 port() const;

    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;

private:
    void _accept();
    struct Connection;
    void _read(QSslSocket* socket, Connection& connection);
    static void _send(QSslSocket* socket, const HttpResponse& response);

    QSslServer m_server;
    Handler m_handler;
};
