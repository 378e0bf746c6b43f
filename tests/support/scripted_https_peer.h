#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslServer>
#include <QUrl>

class QSslSocket;

// An HTTPS peer on 127.0.0.1 that answers every request with bytes of the test's choosing, for
// answers that no well-behaved service gives: a connection closed halfway through the body, a body
// that never ends. It reads the request head and the body that its Content-Length announces, writes
// `head`, then `body`; with `endless` it then writes `body` again and again for as long as the
// client takes it. It closes the connection after the last byte (never, with `endless`), unless the
// answer keeps it open: the next request on that connection then gets the next answer, and one
// whose body is shorter than its head announces leaves the client waiting on a reused connection.
//
// In HTTP/2 mode (offered by ALPN as "h2") each request gets a HEADERS frame with the status,
// content type and content length of the answer, then a RST_STREAM frame with `resetCode`
// instead of the body.
class ScriptedHttpsPeer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        QByteArray head; // status line and headers, "\r\n\r\n" included
        QByteArray body;
        bool endless = false;
        bool keepOpen = false; // the connection stays open for the next request
    };

    explicit ScriptedHttpsPeer(QObject* parent = nullptr);

    // Serves with the server certificate and key of a CertificateMaker directory.
    bool start(const QString& certificateDir);
    [[nodiscard]] QUrl baseAddress() const;

    void setAnswer(const Answer& answer) { m_answers = {answer}; }
    // The n-th request gets the n-th answer; the last one goes to every later request.
    void setAnswers(const QList<Answer>& answers) { m_answers = answers; }
    // "HTTP/1.1 <status> X", the content type and the length (none: no Content-Length header), and
    // "Connection: close" unless `keepAlive`.
    [[nodiscard]] static QByteArray head(int status, const QByteArray& contentType, qint64 contentLength = -1,
                                         bool keepAlive = false);

    // HTTP/2 with a reset after the head: the status, the announced length and the error code.
    void setHttp2Reset(int status, qint64 contentLength, quint32 resetCode);
    // Connections accepted so far.
    [[nodiscard]] int connections() const { return m_connections; }

    [[nodiscard]] int requests() const { return m_requests; }
    // Connections that the client has closed so far.
    [[nodiscard]] int closedByClient() const { return m_closedByClient; }

private:
    void accept();
    void answer(QSslSocket* socket, const Answer& answer);
    void topUp(QSslSocket* socket, const QByteArray& body);
    void readHttp2(QSslSocket* socket, QByteArray& buffer, bool& prefaceSeen);
    [[nodiscard]] Answer nextAnswer();

    QSslServer m_server;
    QList<Answer> m_answers{Answer{}};
    bool m_http2 = false;
    int m_http2Status = 200;
    qint64 m_http2Length = 0;
    quint32 m_resetCode = 0;
    int m_connections = 0;
    int m_requests = 0;
    int m_closedByClient = 0;
};
