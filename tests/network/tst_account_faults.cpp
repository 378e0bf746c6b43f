// The account client and the login page against a service that misbehaves in the middle of an
// answer: it closes the connection halfway through the body, answers with 10 MB of JSON (announced,
// unannounced, or never ending), or answers with JSON that is not valid UTF-8. Each ends as a failed
// login that the page shows; the client takes in no more than its answer limit.
#include "certificate_maker.h"
#include "common/network/korvan_net.h"
#include "routes/login/login_provider.h"
#include "scripted_https_peer.h"
#include "stdout_capture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int waitMs = 60000;
constexpr qint64 tenMegabytes = 10 * 1024 * 1024;
const QString wrongPassword = QStringLiteral("登录失败, 请检查网络环境, 账号/密码是否正确");
const QByteArray json = "application/json";
const QByteArray tokenAnswer = R"({"data":{"token":"tok-1"}})";

// A login answer with the token, padded with a member of `size` bytes in all.
QByteArray paddedTokenAnswer(qint64 size) {
    QByteArray body = R"({"data":{"token":"tok-1"},"pad":")";
    body += QByteArray(size - body.size() - 2, 'x');
    return body + "\"}";
}

} // namespace

class TestAccountFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_certificates.isValid());
        QString error;
        QVERIFY2(CertificateMaker::make(m_certificates.path(), {"127.0.0.1"}, &error), qPrintable(error));
    }

    void init() {
        m_peer = std::make_unique<ScriptedHttpsPeer>();
        QVERIFY(m_peer->start(m_certificates.path()));
        m_net = std::make_unique<KorvanNet>(
            m_peer->baseAddress(), KorvanNet::caCertificatesFromFile(CertificateMaker::caPath(m_certificates.path())));
    }

    void cleanup() {
        m_net.reset();
        m_peer.reset();
    }

    void loginAnswers_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<bool>("accepted");

        const QByteArray whole = ScriptedHttpsPeer::head(200, json, tokenAnswer.size());
        // The peer itself: a whole answer gives the token.
        QTest::newRow("whole answer") << whole << tokenAnswer << false << true;
        QTest::newRow("whole answer, closed to end it")
            << ScriptedHttpsPeer::head(200, json) << tokenAnswer << false << true;
        // The body so far is a complete JSON object, but the connection closes before the
        // announced length.
        QTest::newRow("closed in the body")
            << ScriptedHttpsPeer::head(200, json, 4096) << tokenAnswer << false << false;
        QTest::newRow("10 MB announced") << ScriptedHttpsPeer::head(200, json, tenMegabytes)
                                         << paddedTokenAnswer(tenMegabytes) << false << false;
        QTest::newRow("10 MB unannounced")
            << ScriptedHttpsPeer::head(200, json) << paddedTokenAnswer(tenMegabytes) << false << false;
        QTest::newRow("never ending") << ScriptedHttpsPeer::head(200, json) << QByteArray(64 * 1024, ' ') << true
                                      << false;
        QByteArray invalid = tokenAnswer;
        invalid.replace("tok-1", "tok-\xff\xfe");
        QTest::newRow("invalid UTF-8") << ScriptedHttpsPeer::head(200, json, invalid.size()) << invalid << false
                                       << false;
        QTest::newRow("invalid UTF-8 outside strings") << ScriptedHttpsPeer::head(200, json, tokenAnswer.size() + 2)
                                                       << QByteArray(tokenAnswer).append("\xc3\xff") << false << false;
    }

    // Through the client, then through the page's holder.
    void loginAnswers() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(bool, accepted);
        m_peer->setAnswer({head, body, endless});
        StdoutCapture console;

        std::optional<QString> token;
        m_net->loginWithPwd("13800138000", "pw", this, [&token](const QString& text) { token = text; });
        QVERIFY(QTest::qWaitFor([&token] { return token.has_value(); }, waitMs));
        QCOMPARE(*token, accepted ? QStringLiteral("tok-1") : QString());
        if (endless) // the client stopped taking the body in
            QTRY_COMPARE_WITH_TIMEOUT(m_peer->closedByClient(), 1, waitMs);
        if (accepted)
            return;

        LoginProvider login(m_net.get());
        QSignalSpy notices(&login, &LoginProvider::notice);
        QSignalSpy routes(&login, &LoginProvider::replaceRoute);
        login._switchLoginMethod(LoginProvider::passwordMethod);
        login.setPhoneController("13800138000");
        login.setSecretController("pw");
        login.login();
        QVERIFY(QTest::qWaitFor([&notices] { return !notices.isEmpty(); }, waitMs));
        QCOMPARE(notices, (QList<QVariantList>{{wrongPassword, false}}));
        QCOMPARE(routes.size(), 0);
        QCOMPARE(m_peer->requests(), 2);
    }

    // The user record: a cut or oversized answer is a request error, invalid UTF-8 no record.
    void userRecordAnswers_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QString>("failure");     // passed on, "" for none
        QTest::addColumn<QString>("consoleLine"); // start of the console line, "" for none

        QTest::newRow("closed in the body")
            << ScriptedHttpsPeer::head(200, json, 4096) << QByteArray(R"({"data":{)") << false << ""
            << "Request error: ";
        QTest::newRow("10 MB unannounced")
            << ScriptedHttpsPeer::head(200, json) << paddedTokenAnswer(tenMegabytes) << false << ""
            << "Request error: The answer is larger than 1048576 bytes";
        QTest::newRow("never ending") << ScriptedHttpsPeer::head(200, json) << QByteArray(64 * 1024, ' ') << true << ""
                                      << "Request error: The answer is larger than 1048576 bytes";
        const QByteArray invalid = "{\"data\":\"\xff\"}";
        QTest::newRow("invalid UTF-8") << ScriptedHttpsPeer::head(200, json, invalid.size()) << invalid << false
                                       << "the body is not a JSON object"
                                       << "";
    }

    void userRecordAnswers() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(QString, failure);
        QFETCH(QString, consoleLine);
        m_peer->setAnswer({head, body, endless});
        StdoutCapture console;

        std::optional<QString> reported;
        m_net->getUserInfo("tok-1", this, [&reported](const QString& text) { reported = text; });
        QVERIFY(QTest::qWaitFor([&reported] { return reported.has_value(); }, waitMs));
        QCOMPARE(*reported, failure);
        const QString output = console.text();
        QVERIFY2(consoleLine.isEmpty() ? output.isEmpty() : output.startsWith(consoleLine), qPrintable(output));
        QVERIFY(!output.contains("tok-1"));
        if (endless)
            QTRY_COMPARE_WITH_TIMEOUT(m_peer->closedByClient(), 1, waitMs);
    }

private:
    QTemporaryDir m_certificates;
    std::unique_ptr<ScriptedHttpsPeer> m_peer;
    std::unique_ptr<KorvanNet> m_net;
};

QTEST_GUILESS_MAIN(TestAccountFaults)
#include "tst_account_faults.moc"
