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
// client takes it. It closes the connection after the last byte (never, with `endless`).
class ScriptedHttpsPeer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        QByteArray head; // status line and headers, "\r\n\r\n" included
        QByteArray body;
        bool endless = false;
    };

    explicit ScriptedHttpsPeer(QObject* parent = nullptr);

    // Serves with the server certificate and key of a CertificateMaker directory.
    bool start(const QString& certificateDir);
    [[nodiscard]] QUrl baseAddress() const;

    void setAnswer(const Answer& answer) { m_answer = answer; }
    // "HTTP/1.1 <status> X", the content type and the length (none: no Content-Length header).
    [[nodiscard]] static QByteArray head(int status, const QByteArray& contentType, qint64 contentLength = -1);

    [[nodiscard]] int requests() const { return m_requests; }
    // Connections that the client has closed so far.
    [[nodiscard]] int closedByClient() const { return m_closedByClient; }

private:
    void accept();
    void answer(QSslSocket* socket);
    void topUp(QSslSocket* socket);

    QSslServer m_server;
    Answer m_answer;
    int m_requests = 0;
    int m_closedByClient = 0;
};
