// The HTTPS layer of the local account service holds no connection for ever: a peer that never
// starts its handshake, one that stops halfway through its request, and more connections than the
// cap, against a real TLS listener on loopback. The limits are short here; what counts is that the
// connections end without the peer ending them, and that a connection over the cap waits for a free
// place instead of being served.
#include "certificate_maker.h"
#include "https_service.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int waitMs = 30000;
const QByteArray request = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

} // namespace

class TestHttpsService : public QObject {
    Q_OBJECT

    QTemporaryDir m_certificates;
    QList<QSslCertificate> m_chain;
    QSslKey m_key;
    std::unique_ptr<HttpsService> m_service;
    int m_handled = 0;

    // A TLS client that trusts the test CA, connected (handshake done) to the service.
    std::unique_ptr<QSslSocket> tlsClient() {
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(QSslCertificate::fromPath(CertificateMaker::caPath(m_certificates.path())));
        socket->setSslConfiguration(config);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_service->port());
        return socket;
    }
    std::unique_ptr<QTcpSocket> rawClient() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_service->port());
        return socket;
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(CertificateMaker::make(m_certificates.path(), {QStringLiteral("127.0.0.1")}, &error),
                 qPrintable(error));
        m_chain = QSslCertificate::fromPath(CertificateMaker::certificatePath(m_certificates.path()));
        QFile keyFile(CertificateMaker::keyPath(m_certificates.path()));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        m_key = QSslKey(&keyFile, QSsl::Ec);
    }

    void init() {
        m_handled = 0;
        m_service = std::make_unique<HttpsService>(HttpsService::Handler([this](const HttpRequest&) {
            ++m_handled;
            return HttpResponse{200, "text/plain", "pong"};
        }));
        QString error;
        QVERIFY2(m_service->listen(m_chain, m_key, QHostAddress::LocalHost, 0, &error), qPrintable(error));
    }

    void cleanup() { m_service.reset(); }

    // A peer that connects and says nothing, and one that completes its handshake and then sends
    // only half a request: the service drops both, by its own time limits.
    void silentPeersAreDropped_data() {
        QTest::addColumn<bool>("handshake");
        QTest::newRow("no handshake") << false;
        QTest::newRow("half a request") << true;
    }
    void silentPeersAreDropped() {
        QFETCH(bool, handshake);
        HttpsService::Limits limits;
        limits.handshakeTimeout = handshake ? 1h : 300ms;
        limits.requestTimeout = handshake ? 300ms : 1h;
        m_service->setLimits(limits);

        std::unique_ptr<QTcpSocket> peer;
        if (handshake) {
            auto tls = tlsClient();
            QTRY_VERIFY_WITH_TIMEOUT(tls->isEncrypted(), waitMs);
            tls->write(request.left(10));
            peer = std::move(tls);
        } else {
            peer = rawClient();
            QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::ConnectedState, waitMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_service->openConnections(), 1, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->openConnections(), 0, waitMs);
        QCOMPARE(m_handled, 0);
    }

    // Three places: three silent peers take them, and a fourth client's request waits unanswered
    // until one of them goes; then it is served.
    void connectionsAreCapped() {
        HttpsService::Limits limits;
        limits.maxConnections = 3;
        limits.handshakeTimeout = 1h;
        m_service->setLimits(limits);

        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 3; ++i)
            silent.push_back(rawClient());
        QTRY_COMPARE_WITH_TIMEOUT(m_service->openConnections(), 3, waitMs);

        auto client = tlsClient();
        QByteArray answer;
        connect(client.get(), &QSslSocket::encrypted, client.get(), [&] { client->write(request); });
        connect(client.get(), &QIODevice::readyRead, client.get(), [&] { answer += client->readAll(); });
        // Not taken while the three are there (a wait that can only fail by letting it in).
        QTest::qWait(1500);
        QCOMPARE(m_service->openConnections(), 3);
        QVERIFY(!client->isEncrypted());
        QVERIFY(answer.isEmpty());

        silent.front()->abort();
        QTRY_VERIFY_WITH_TIMEOUT(answer.endsWith("pong"), waitMs);
        QVERIFY(answer.startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(m_handled, 1);
    }

    // An answer that comes after its peer has gone is dropped without harm.
    void lateAnswerToAGonePeer() {
        HttpsService::Reply pending;
        HttpsService late(HttpsService::AsyncHandler(
            [&pending](const HttpRequest&, HttpsService::Reply reply) { pending = std::move(reply); }));
        QString error;
        QVERIFY(late.listen(m_chain, m_key, QHostAddress::LocalHost, 0, &error));
        auto client = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(QSslCertificate::fromPath(CertificateMaker::caPath(m_certificates.path())));
        client->setSslConfiguration(config);
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), late.port());
        QTRY_VERIFY_WITH_TIMEOUT(client->isEncrypted(), waitMs);
        client->write(request);
        QTRY_VERIFY_WITH_TIMEOUT(bool(pending), waitMs);
        client->abort();
        QTRY_COMPARE_WITH_TIMEOUT(late.openConnections(), 0, waitMs);
        pending(HttpResponse{200, "text/plain", "late"});
    }
};

QTEST_GUILESS_MAIN(TestHttpsService)
#include "tst_https_service.moc"
