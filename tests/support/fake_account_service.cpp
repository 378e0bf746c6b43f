/*
 * Connects an HTTPS server to a table of canned replies: start loads the key and certificates and
 * listens, and the handler looks up the table on each request, so setReply also takes effect while
 * the server runs.
 */
#include "fake_account_service.h"

#include "certificate_maker.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

FakeAccountService::FakeAccountService(QObject* parent)
    : QObject(parent),
      m_service(
          [this](const HttpRequest& request) {
              // Recorded before the lookup, so requests that end in the 404 are kept too.
              m_requests.append(request);
              return m_replies.value(request.path, HttpResponse{404, "application/json", R"({"msg":"not found"})", 0});
          },
          this) {}

bool FakeAccountService::start(const QString& certificateDir) {
    QFile keyFile(CertificateMaker::keyPath(certificateDir));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(keyFile.fileName()));
        return false;
    }
    // Only an elliptic-curve key loads here; another kind gives a null key.
    const QSslKey key(&keyFile, QSsl::Ec);
    const QList<QSslCertificate> chain =
        QSslCertificate::fromPath(CertificateMaker::certificatePath(certificateDir), QSsl::Pem);
    QString error;
    // Port 0 lets the system pick a free port, so baseAddress is useful only after this succeeds.
    if (!m_service.listen(chain, key, QHostAddress::LocalHost, 0, &error)) {
        qWarning("fake account service: %s", qPrintable(error));
        return false;
    }
    return true;
}

QUrl FakeAccountService::baseAddress() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_service.port()));
}

void FakeAccountService::setReply(const QString& path, int status, const QByteArray& body,
                                  const QByteArray& contentType) {
    // A second reply for the same path replaces the first.
    m_replies.insert(path, HttpResponse{status, contentType, body, 0});
}
