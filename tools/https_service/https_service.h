#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>

class QSslCertificate;
class QSslKey;
class QSslSocket;

// A small HTTPS server: one request per connection, answered by a handler and then closed.
// Enough for a local account service and for test fakes; not a general web server.
//
// Every connection is bounded: the TLS handshake must be done within `handshakeTimeout` of the
// connection, the whole request must have come within `requestTimeout` after that, and an answer
// that the peer does not take is dropped `lingerTimeout` after it was sent. At most
// `maxConnections` are open at once; while that many are, no new one is taken (the rest wait in
// the system's queue of the listening socket until one ends).
class HttpsService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Answers later: `reply` is called once, on this object's thread (after the connection has
    // gone it does nothing).
    using Reply = std::function<void(const HttpResponse&)>;
    using AsyncHandler = std::function<void(const HttpRequest&, Reply reply)>;

    struct Limits {
        std::chrono::milliseconds handshakeTimeout = std::chrono::seconds(5);
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds lingerTimeout = std::chrono::seconds(10);
        int maxConnections = 32;
    };

    explicit HttpsService(Handler handler, QObject* parent = nullptr);
    explicit HttpsService(AsyncHandler handler, QObject* parent = nullptr);
    ~HttpsService() override;

    // Serves TLS with this certificate chain and key; port 0 takes a free port.
    bool listen(const QList<QSslCertificate>& chain, const QSslKey& key, const QHostAddress& address, quint16 port,
                QString* error);
    void close();
    [[nodiscard]] quint16 port() const;

    // For connections made from now on.
    void setLimits(const Limits& limits) { m_limits = limits; }
    [[nodiscard]] const Limits& limits() const { return m_limits; }
    // Connections open now (in the handshake, waiting for their request, being answered).
    [[nodiscard]] int openConnections() const { return m_open; }

    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;

private:
    class Listener;
    struct Connection;

    void _accept(qintptr descriptor);
    void _closed();
    void _read(QSslSocket* socket, const std::shared_ptr<Connection>& connection);
    void _answer(QSslSocket* socket, const std::shared_ptr<Connection>& connection, const HttpResponse& response);
    void _send(QSslSocket* socket, const std::shared_ptr<Connection>& connection, const HttpResponse& response);

    std::unique_ptr<Listener> m_server;
    AsyncHandler m_handler;
    QSslConfiguration m_configuration;
    Limits m_limits;
    int m_open = 0;
};
