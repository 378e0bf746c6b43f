#pragma once

#include "https_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

// A scripted account service on 127.0.0.1 over HTTPS: answers each path with the reply set for it
// (404 otherwise) and keeps every request it received.
class FakeAccountService : public QObject {
    Q_OBJECT
public:
    explicit FakeAccountService(QObject* parent = nullptr);

    // Serves with the server certificate and key of a CertificateMaker directory.
    bool start(const QString& certificateDir);
    [[nodiscard]] QUrl baseAddress() const;

    void setReply(const QString& path, const HttpResponse& reply) { m_replies.insert(path, reply); }
    void setReply(const QString& path, int status, const QByteArray& body,
                  const QByteArray& contentType = "application/json");

    [[nodiscard]] const QList<HttpRequest>& requests() const { return m_requests; }

private:
    HttpsService m_service;
    QHash<QString, HttpResponse> m_replies;
    QList<HttpRequest> m_requests;
};
