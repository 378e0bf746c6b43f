// The account client and the login page against a service that misbehaves in the middle of an
// answer: it closes the connection halfway through the body, answers with 10 MB of JSON (announced,
// unannounced, or never ending), or answers with JSON that is not valid UTF-8. Each ends as a failed
// login that the page shows; the client takes in no more than its answer limit.
// Every wait of a login ends within its limit with a message, whatever the connection does after
// the head (a reused connection that goes silent, an HTTP/2 stream reset) and whatever the secret
// store does (a store that never answers); and each wait can be cancelled, the login then retried
// with the same code.
#include "certificate_maker.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"
#include "routes/login/login_provider.h"
#include "scripted_https_peer.h"
#include "stdout_capture.h"
#include "temporary_home.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int waitMs = 60000;
constexpr qint64 tenMegabytes = 10 * 1024 * 1024;
const QString wrongPassword = QStringLiteral("Wrong phone number or password.");
const QByteArray json = "application/json";
const QByteArray tokenAnswer = R"({"data":{"token":"tok-1"}})";
const QByteArray userRecord = R"({"status":0,"errorcode":0,"data":{"id":7,"phone":"13800138000","account":"a",
    "info":{"username":"u","gender":0,"avatar":"","birthday":"","coin":1,"exp":0,"level":1,
            "draw_lottery_counts":0,"count_follow":"0","count_fans":"0","description":"","games":"","address":""},
    "auth":{"username_style":"","avatar_pendant":"","status_symbol":"","bgimg":""},
    "foruminfo":{"count":0,"hot_count":"0"}}})";
const QString timedOut = QStringLiteral("The account service did not answer in time. Please try again.");
const QString brokeOff = QStringLiteral("The account service's answer broke off: ");
const QString keyringSilent =
    QStringLiteral("The system keyring did not answer: you are logged in for this run only.");
const QString cancelled = QStringLiteral("Login cancelled. You can log in again with the same code.");

// A whole answer; `keepAlive`: the connection stays open for the next request.
ScriptedHttpsPeer::Answer whole(const QByteArray& body, bool keepAlive = false) {
    return {ScriptedHttpsPeer::head(200, json, body.size(), keepAlive), body, false, keepAlive};
}
// A head that announces a body, then nothing on a connection that stays open.
ScriptedHttpsPeer::Answer headThenSilence() {
    return {ScriptedHttpsPeer::head(200, json, 4096, true), QByteArray(), false, true};
}
// Not a byte, on a connection that stays open.
ScriptedHttpsPeer::Answer silence() {
    return {QByteArray(), QByteArray(), false, true};
}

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
        QTest::addColumn<QString>("notice"); // how the page's notice begins

        const QByteArray whole = ScriptedHttpsPeer::head(200, json, tokenAnswer.size());
        // The peer itself: a whole answer gives the token.
        QTest::newRow("whole answer") << whole << tokenAnswer << false << true << QString();
        QTest::newRow("whole answer, closed to end it")
            << ScriptedHttpsPeer::head(200, json) << tokenAnswer << false << true << QString();
        // The body so far is a complete JSON object, but the connection closes before the
        // announced length.
        QTest::newRow("closed in the body")
            << ScriptedHttpsPeer::head(200, json, 4096) << tokenAnswer << false << false << brokeOff;
        QTest::newRow("10 MB announced") << ScriptedHttpsPeer::head(200, json, tenMegabytes)
                                         << paddedTokenAnswer(tenMegabytes) << false << false << brokeOff;
        QTest::newRow("10 MB unannounced")
            << ScriptedHttpsPeer::head(200, json) << paddedTokenAnswer(tenMegabytes) << false << false << brokeOff;
        QTest::newRow("never ending") << ScriptedHttpsPeer::head(200, json) << QByteArray(64 * 1024, ' ') << true
                                      << false << brokeOff;
        QByteArray invalid = tokenAnswer;
        invalid.replace("tok-1", "tok-\xff\xfe");
        QTest::newRow("invalid UTF-8") << ScriptedHttpsPeer::head(200, json, invalid.size()) << invalid << false
                                       << false << wrongPassword;
        QTest::newRow("invalid UTF-8 outside strings") << ScriptedHttpsPeer::head(200, json, tokenAnswer.size() + 2)
                                                       << QByteArray(tokenAnswer).append("\xc3\xff") << false << false
                                                       << wrongPassword;
    }

    // Through the client, then through the page's holder.
    void loginAnswers() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(bool, accepted);
        QFETCH(QString, notice);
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
        // A broken answer says so; an answer that came whole but is no login is the wrong password.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0][0].toString().startsWith(notice), qPrintable(notices[0][0].toString()));
        QCOMPARE(notices[0][1].toBool(), false);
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

    // Each wait of a login ends within its limit (short ones here) with the page's message.
    void waitsEnd_data() {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("notice");   // how the notice begins
        QTest::addColumn<bool>("loggedIn");    // the page gives way to the test screen
        QTest::newRow("head, then silence on a reused connection") << "reused" << timedOut << false;
        QTest::newRow("HTTP/2 reset after the head, NO_ERROR") << "h2:0" << brokeOff << false;
        QTest::newRow("HTTP/2 reset after the head, INTERNAL_ERROR") << "h2:2" << brokeOff << false;
        QTest::newRow("a secret store that never answers") << "keyring" << keyringSilent << true;
    }
    void waitsEnd() {
        QFETCH(QString, wait);
        QFETCH(QString, notice);
        QFETCH(bool, loggedIn);
        if (wait.startsWith(QLatin1String("h2:"))) {
            m_peer = std::make_unique<ScriptedHttpsPeer>();
            m_peer->setHttp2Reset(200, 4096, wait.mid(3).toUInt());
            QVERIFY(m_peer->start(m_certificates.path()));
            m_net = std::make_unique<KorvanNet>(m_peer->baseAddress(), KorvanNet::caCertificatesFromFile(
                                                                           CertificateMaker::caPath(m_certificates.path())));
            // The code request is no "ok" either: its answer never came whole.
            std::optional<KorvanNet::Outcome> sent;
            m_net->sendMsg("13800138000", this, KorvanNet::OutcomeResult([&sent](const KorvanNet::Outcome& o) { sent = o; }));
            QVERIFY(QTest::qWaitFor([&sent] { return sent.has_value(); }, waitMs));
            QCOMPARE(sent->failure, KorvanNet::Failure::broken);
            QVERIFY(sent->value != QLatin1String("ok"));
        } else if (wait == QLatin1String("reused")) {
            m_peer->setAnswers({whole(tokenAnswer, true), headThenSilence()});
            primeConnection();
        } else {
            m_peer->setAnswers({whole(tokenAnswer), whole(userRecord)});
        }
        // Limits that cannot be mistaken for one another: the one under test is short.
        m_net->setConnectTimeout(std::chrono::hours(1));
        m_net->setResponseTimeout(wait == QLatin1String("reused") ? std::chrono::milliseconds(300) : std::chrono::hours(1));
        int secretWrites = 0;
        StorageService::setSecretWriter([&secretWrites](const QString&, auto) { ++secretWrites; }); // never answers

        LoginProvider login(m_net.get());
        login.setSecretTimeout(wait == QLatin1String("keyring") ? std::chrono::milliseconds(300) : std::chrono::hours(1));
        QSignalSpy notices(&login, &LoginProvider::notice);
        QSignalSpy routes(&login, &LoginProvider::replaceRoute);
        login.setPhoneController("13800138000");
        login.setSecretController("123456");
        login.login();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, waitMs));
        StorageService::setSecretWriter({});
        QVERIFY2(notices[0][0].toString().startsWith(notice), qPrintable(notices[0][0].toString()));
        QVERIFY(!login.loginPending());
        QCOMPARE(routes.size(), loggedIn ? 1 : 0);
        QCOMPARE(secretWrites, loggedIn ? 1 : 0);
        if (wait == QLatin1String("reused"))
            QCOMPARE(m_peer->connections(), 1); // the stalled answer came on the connection of the first
    }

    // Cancel during each wait: the login ends at once with its notice and stores nothing; the inputs
    // stay, and the next login with the same code goes through.
    void cancelEachWait_data() {
        QTest::addColumn<QString>("wait");
        QTest::newRow("no answer at all") << "silent";
        QTest::newRow("head, then silence on a reused connection") << "reused";
        QTest::newRow("a secret store that never answers") << "keyring";
    }
    void cancelEachWait() {
        QFETCH(QString, wait);
        int requestsBefore = 0;
        if (wait == QLatin1String("silent")) {
            m_peer->setAnswers({silence(), whole(tokenAnswer), whole(userRecord)});
        } else if (wait == QLatin1String("reused")) {
            m_peer->setAnswers({whole(tokenAnswer, true), headThenSilence(), whole(tokenAnswer), whole(userRecord)});
            primeConnection();
            requestsBefore = 1;
        } else {
            m_peer->setAnswers({whole(tokenAnswer), whole(userRecord)});
        }
        // No limit runs out during the test: only the cancel ends the wait.
        m_net->setConnectTimeout(std::chrono::hours(1));
        m_net->setResponseTimeout(std::chrono::hours(1));
        int secretWrites = 0;
        // With a silent secret store, its first write never answers; every other write is kept.
        const bool silentStore = wait == QLatin1String("keyring");
        StorageService::setSecretWriter([&secretWrites, silentStore](const QString&, auto written) {
            if (++secretWrites > 1 || !silentStore)
                written(true, QString());
        });

        LoginProvider login(m_net.get());
        login.setSecretTimeout(std::chrono::hours(1));
        QSignalSpy notices(&login, &LoginProvider::notice);
        QSignalSpy routes(&login, &LoginProvider::replaceRoute);
        login.setPhoneController("13800138000");
        login.setSecretController("123456");
        login.login();
        if (wait == QLatin1String("keyring"))
            QVERIFY(QTest::qWaitFor([&secretWrites] { return secretWrites == 1; }, waitMs));
        else
            QVERIFY(QTest::qWaitFor([&] { return m_peer->requests() == requestsBefore + 1; }, waitMs));
        QVERIFY(login.loginPending());

        login.cancelLogin();
        QVERIFY(!login.loginPending());
        QCOMPARE(notices, (QList<QVariantList>{{cancelled, true}}));
        QCOMPARE(login.secretController(), QStringLiteral("123456"));
        QTest::qWait(50);
        QCOMPARE(routes.size(), 0);

        if (wait == QLatin1String("keyring")) // the service is asked again, the code as before
            m_peer->setAnswers({whole(tokenAnswer), whole(userRecord), whole(tokenAnswer), whole(userRecord)});
        login.login();
        QVERIFY(QTest::qWaitFor([&routes] { return !routes.isEmpty(); }, waitMs));
        StorageService::setSecretWriter({});
        QCOMPARE(notices.size(), 1);
        QCOMPARE(secretWrites, wait == QLatin1String("keyring") ? 2 : 1);
    }

private:
    // One whole answer on a connection that stays open, so that the next request reuses it.
    void primeConnection() {
        std::optional<QString> token;
        m_net->loginWithPwd("13800138000", "pw", this, [&token](const QString& text) { token = text; });
        QVERIFY(QTest::qWaitFor([&token] { return token.has_value(); }, waitMs));
        QCOMPARE(*token, QStringLiteral("tok-1"));
    }

    TemporaryHome m_home; // the login time of a kept login goes into the test's own preference store
    QTemporaryDir m_certificates;
    std::unique_ptr<ScriptedHttpsPeer> m_peer;
    std::unique_ptr<KorvanNet> m_net;
};

QTEST_GUILESS_MAIN(TestAccountFaults)
#include "tst_account_faults.moc"
