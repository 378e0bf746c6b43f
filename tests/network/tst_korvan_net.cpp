// The account client against a scripted HTTPS service on loopback, with certificates made for the
// run and trusted only through their CA.
#include "certificate_maker.h"
#include "common/network/korvan_net.h"
#include "fake_account_service.h"
#include "stdout_capture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// An upper bound only: a wait ends as soon as its completion runs. It has to stay above the
// slowest scripted answer, which is held back for 5 s.
constexpr int waitMs = 30000;

// The coin is fractional on purpose: the client prints it as 42. The text 42.5 must occur just
// once here, because one row of getUserInfo_data swaps it for a string by search and replace.
const QByteArray userRecord = R"({"status":0,"errorcode":0,"data":{"id":7,"phone":"13800138000","account":"a",
    "info":{"username":"u","gender":0,"avatar":"","birthday":"","coin":42.5,"exp":0,"level":1,
            "draw_lottery_counts":0,"count_follow":"0","count_fans":"0","description":"","games":"","address":""},
    "auth":{"username_style":"","avatar_pendant":"","status_symbol":"","bgimg":""},
    "foruminfo":{"count":0,"hot_count":"0"}}})";

// Comparing parsed objects makes the order of keys and the spacing irrelevant. A body that does
// not parse becomes an empty object, which fails the comparison.
QJsonObject jsonBody(const HttpRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Each test scripts a reply by path, calls the client through one of the four private helpers, and
// then checks three things: the result handed back, the console output and the request the service
// recorded. Qt Test runs init() and cleanup() around every data row, so request counts start at
// zero and no token header carries over from an earlier row.
class TestKorvanNet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void login_data();
    void login();
    void sendMsg_data();
    void sendMsg();
    void getUserInfo_data();
    void getUserInfo();
    void tokenHeaderGoesWithEveryLaterRequest();
    void serviceUnreachable();
    void foreignCertificateIsRefused_data();
    void foreignCertificateIsRefused();
    void connectTimeoutCoversOnlyTheConnection();
    void stalledAnswerTimesOut_data();
    void stalledAnswerTimesOut();
    void noCompletionAfterTheContextIsGone();

private:
    QString sendMsg(KorvanNet& client, const QString& phone);
    QString loginWithPwd(KorvanNet& client, const QString& account, const QString& password);
    QString loginWithCode(KorvanNet& client, const QString& phone, const QString& code);
    std::optional<QString> getUserInfo(KorvanNet& client, const QString& token);

    QTemporaryDir m_certificates;
    // Certificate directories, each with its own CA. They are filled once in initTestCase(), since
    // the tests only read them.
    QString m_trusted, m_untrusted, m_otherHost;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<KorvanNet> m_client;
};

// Turns the asynchronous call into a plain return value by running the event loop until the
// completion has stored its text. The wait's own result is dropped because the marker text already
// reports a completion that never came.
QString TestKorvanNet::sendMsg(KorvanNet& client, const QString& phone) {
    std::optional<QString> result;
    client.sendMsg(phone, this, [&result](const QString& text) { result = text; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result.value_or("<no completion>");
}

// A failed login completes with an empty token, so a missing completion needs a text of its own;
// otherwise the tests that expect "" would pass without any callback.
QString TestKorvanNet::loginWithPwd(KorvanNet& client, const QString& account, const QString& password) {
    std::optional<QString> result;
    client.loginWithPwd(account, password, this, [&result](const QString& token) { result = token; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result.value_or("<no completion>");
}

QString TestKorvanNet::loginWithCode(KorvanNet& client, const QString& phone, const QString& code) {
    std::optional<QString> result;
    client.loginAndRegisterWithCode(phone, code, this, [&result](const QString& token) { result = token; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result.value_or("<no completion>");
}

// Nothing when it did not complete; otherwise the decoding failure ("" when there was none).
std::optional<QString> TestKorvanNet::getUserInfo(KorvanNet& client, const QString& token) {
    std::optional<QString> result;
    client.getUserInfo(token, this, [&result](const QString& failure) { result = failure; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result;
}

void TestKorvanNet::initTestCase() {
    QVERIFY(m_certificates.isValid());
    m_trusted = m_certificates.filePath("trusted");
    m_untrusted = m_certificates.filePath("untrusted");
    m_otherHost = m_certificates.filePath("other-host");
    QString error;
    // The trusted and untrusted certificates name the same hosts and differ only in their CA,
    // while the third names a host that is not the loopback address. That way each refusal test
    // has exactly one reason to fail the handshake.
    QVERIFY2(CertificateMaker::make(m_trusted, {"127.0.0.1", "localhost"}, &error), qPrintable(error));
    QVERIFY2(CertificateMaker::make(m_untrusted, {"127.0.0.1", "localhost"}, &error), qPrintable(error));
    QVERIFY2(CertificateMaker::make(m_otherHost, {"other.invalid"}, &error), qPrintable(error));
}

void TestKorvanNet::init() {
    m_service = std::make_unique<FakeAccountService>();
    // The service starts first, because the client is built from its address. QVERIFY leaves
    // init() on failure, so no client is made for a service that is not running.
    QVERIFY(m_service->start(m_trusted));
    m_client = std::make_unique<KorvanNet>(m_service->baseAddress(),
                                           KorvanNet::caCertificatesFromFile(CertificateMaker::caPath(m_trusted)));
}

void TestKorvanNet::cleanup() {
    // The client goes first, so that it never outlives the service it talks to.
    m_client.reset();
    m_service.reset();
}

void TestKorvanNet::login_data() {
    QTest::addColumn<bool>("withCode"); // loginAndRegisterWithCode, else loginWithPwd
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("token");

    const QByteArray json = "application/json";
    // The token has a non-ASCII letter and the characters / + =, so a wrong decoding or any URL
    // escaping on the way would change it.
    const QByteArray stringToken = R"({"status":0,"data":{"token":"tök/+=AbC"}})";
    QTest::newRow("code: string token") << true << 200 << json << stringToken << "tök/+=AbC";
    QTest::newRow("password: string token") << false << 200 << json << stringToken << "tök/+=AbC";
    // Thirteen digits do not fit a 32-bit integer, and default number formatting with six
    // significant digits would give 1.23457e+12. The token has to come out digit for digit.
    QTest::newRow("code: numeric token") << true << 200 << json << QByteArray(R"({"data":{"token":1234567890123}})")
                                         << "1234567890123";
    QTest::newRow("password: fractional token")
        << false << 200 << json << QByteArray(R"({"data":{"token":12.5}})") << "12.5";
    QTest::newRow("json with parameters")
        << false << 200 << QByteArray("application/json; charset=utf-8") << stringToken << "tök/+=AbC";
    QTest::newRow("+json type") << true << 200 << QByteArray("application/vnd.korvan+json") << stringToken
                                << "tök/+=AbC";
    // A login takes 201 as a success like 200; getUserInfo does not, as its own rows show.
    QTest::newRow("created") << false << 201 << json << stringToken << "tök/+=AbC";
    // A token outside "data" does not count, even in a 200 answer. From this row on every answer
    // is a failed login, and the expected token is empty.
    QTest::newRow("no data") << false << 200 << json << QByteArray(R"({"status":1,"token":"abc"})") << "";
    QTest::newRow("data not an object") << true << 200 << json << QByteArray(R"({"data":"abc"})") << "";
    QTest::newRow("token null") << false << 200 << json << QByteArray(R"({"data":{"token":null}})") << "";
    QTest::newRow("token missing") << true << 200 << json << QByteArray(R"({"data":{}})") << "";
    QTest::newRow("token an object") << false << 200 << json << QByteArray(R"({"data":{"token":{}}})") << "";
    // The body holds a perfectly good token here, so only the status can be what rejects it.
    QTest::newRow("401 with a token") << false << 401 << json << stringToken << "";
    QTest::newRow("500") << true << 500 << json << stringToken << "";
    // The same good body under another content type: it is not parsed as JSON at all.
    QTest::newRow("not a json type") << false << 200 << QByteArray("text/plain") << stringToken << "";
    // A bare 7 is valid JSON but not an object, so there is no member to look up.
    QTest::newRow("one-byte json body") << true << 200 << json << QByteArray("7") << "";
    QTest::newRow("malformed json") << false << 200 << json << QByteArray(R"({"data":{"token":"abc")") << "";
}

void TestKorvanNet::login() {
    QFETCH(bool, withCode);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, token);

    // The caller's texts go out exactly as given, spaces and all.
    const QString phone = QStringLiteral(" 138 0013 8000");
    // Non-ASCII letters and a trailing space show that the secret is neither trimmed nor
    // re-encoded; the phone has a leading space for the same reason.
    const QString secret = QStringLiteral("pässwörd 0123 ");
    const QString path = withCode ? "v1/user/loginAndRegisterByPhone" : "v1/user/login";
    m_service->setReply(path, status, body, contentType);

    StdoutCapture console;
    const QString result = withCode ? loginWithCode(*m_client, phone, secret) : loginWithPwd(*m_client, phone, secret);
    QCOMPARE(result, token);

    QCOMPARE(m_service->requests().size(), 1);
    const HttpRequest& request = m_service->requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.path, path);
    QCOMPARE(request.header("content-type"), "application/json");
    // The whole object is compared, so an extra field in the request fails the test just as a
    // missing one does.
    const QJsonObject expected = withCode ? QJsonObject{{"phone", phone}, {"code", secret}}
                                          : QJsonObject{{"account", phone}, {"password", secret}};
    QCOMPARE(jsonBody(request), expected);
    // This is the first request of a new client, so the header must be absent, not merely empty.
    QVERIFY(!request.hasHeader("token"));
    // Every string contains the empty string, so the check would fail for the rows without a
    // token.
    if (!token.isEmpty()) {
        QVERIFY(!console.text().contains(token));
    }
}

void TestKorvanNet::sendMsg_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("consoleLine");

    const QByteArray json = "application/json";
    QTest::newRow("sent") << 200 << json << QByteArray(R"({"status":0,"msg":"ok"})") << "ok"
                          << "验证码已发送";
    QTest::newRow("sent, text body") << 200 << QByteArray("text/plain") << QByteArray("queued") << "ok"
                                     << "验证码已发送";
    QTest::newRow("sent, no body") << 204 << QByteArray() << QByteArray() << "ok"
                                   << "验证码已发送";
    QTest::newRow("phone message") << 400 << json << QByteArray(R"({"msg":{"phone":"手机号格式错误"}})")
                                   << "手机号格式错误"
                                   << R"(Request error: {"phone":"手机号格式错误"})";
    QTest::newRow("numeric phone message") << 400 << json << QByteArray(R"({"msg":{"phone":1001}})") << "1001"
                                           << R"(Request error: {"phone":1001})";
    QTest::newRow("text message") << 429 << json << QByteArray(R"({"msg":"too many requests"})") << "too many requests"
                                  << "Request error: too many requests";
    // The caller takes "" for success: a rejection never comes back empty.
    QTest::newRow("empty phone message") << 400 << json << QByteArray(R"({"msg":{"phone":""}})")
                                         << "Request error: HTTP 400"
                                         << R"(Request error: {"phone":""})";
    QTest::newRow("no message") << 500 << QByteArray("text/plain") << QByteArray("boom") << "Request error: HTTP 500"
                                << "Request error: HTTP 500";
}

void TestKorvanNet::sendMsg() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    QFETCH(QString, consoleLine);
    m_service->setReply("v1/sms/send", status, body, contentType);

    StdoutCapture console;
    QCOMPARE(sendMsg(*m_client, "13800138000"), result);
    // An exact comparison, so a second line or a missing line break also fails.
    QCOMPARE(console.text(), consoleLine + '\n');

    QCOMPARE(m_service->requests().size(), 1);
    const HttpRequest& request = m_service->requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.path, "v1/sms/send");
    // The parentheses keep the comma inside the braces from being read as a separator of macro
    // arguments.
    QCOMPARE(jsonBody(request), (QJsonObject{{"phone", "13800138000"}}));
}

void TestKorvanNet::getUserInfo_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("consoleLine"); // "" for none
    QTest::addColumn<QString>("failure");     // start of the decoding failure passed on, "" for none

    const QByteArray json = "application/json";
    // The record is checked, and none of it goes to the console.
    QTest::newRow("record") << 200 << json << userRecord << ""
                            << "";
    QTest::newRow("other success") << 201 << json << userRecord << "Error: 201"
                                   << "";
    QTest::newRow("rejected") << 403 << json << QByteArray(R"({"msg":"token expired"})")
                              << "Request error: 403 - token expired"
                              << "";
    QTest::newRow("record without data") << 200 << json << QByteArray(R"({"status":0,"errorcode":0})") << ""
                                         << "data: missing";
    QTest::newRow("coin as text") << 200 << json << QByteArray(userRecord).replace("42.5", "\"42\"") << ""
                                  << "data.info.coin: not a number";
    QTest::newRow("not json") << 200 << QByteArray("text/html") << QByteArray("<html></html>") << ""
                              << "the body is not a JSON object";
    QTest::newRow("a list") << 200 << json << QByteArray("[]") << ""
                            << "the body is not a JSON object";
}

void TestKorvanNet::getUserInfo() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, consoleLine);
    QFETCH(QString, failure);
    m_service->setReply("v1/user/getUserinfo", status, body, contentType);

    StdoutCapture console;
    const std::optional<QString> reported = getUserInfo(*m_client, "tok-31f");
    // Must come before the lines that dereference the optional; QVERIFY returns from the test when
    // it is empty.
    QVERIFY(reported);
    // Every text starts with "", so startsWith alone would let an unexpected failure pass in the
    // rows that expect none.
    QVERIFY2(failure.isEmpty() ? reported->isEmpty() : reported->startsWith(failure), qPrintable(*reported));
    QCOMPARE(console.text(), consoleLine.isEmpty() ? QString() : consoleLine + '\n');

    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(m_service->requests().first().method, "GET");
    QCOMPARE(m_service->requests().first().path, "v1/user/getUserinfo");
}

void TestKorvanNet::tokenHeaderGoesWithEveryLaterRequest() {
    m_service->setReply("v1/sms/send", 200, "{}");
    m_service->setReply("v1/user/login", 200, R"({"data":{"token":"tok-2"}})");
    m_service->setReply("v1/user/getUserinfo", 200, userRecord);
    StdoutCapture console;

    QCOMPARE(sendMsg(*m_client, "13800138000"), "ok");
    QCOMPARE(getUserInfo(*m_client, "tok-1").value_or("<none>"), "");
    // Logging in hands back tok-2 but does not adopt it. The sendMsg after it still carries tok-1,
    // and only the getUserInfo call with tok-2 changes the header.
    QCOMPARE(loginWithPwd(*m_client, "13800138000", "pw"), "tok-2");
    QCOMPARE(sendMsg(*m_client, "13800138000"), "ok");
    QCOMPARE(getUserInfo(*m_client, "tok-2").value_or("<none>"), "");
    QCOMPARE(sendMsg(*m_client, "13800138000"), "ok");

    const QList<HttpRequest>& requests = m_service->requests();
    QCOMPARE(requests.size(), 6);
    // One entry per request in the order sent. The second and fifth are the getUserInfo calls,
    // which already carry the token they were given.
    const QList<QByteArray> expected = {"", "tok-1", "tok-1", "tok-1", "tok-2", "tok-2"};
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QCOMPARE(requests[i].header("token"), expected[i]);
    }
    const QString output = console.text();
    // The common prefix covers both tokens, including the one that arrived in the login answer.
    QVERIFY(!output.contains("tok-"));
}

void TestKorvanNet::serviceUnreachable() {
    // A loopback port with nothing listening.
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one. It has to be read before
    // close(), after which serverPort() returns 0.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QUrl base(QStringLiteral("https://127.0.0.1:%1/").arg(probe.serverPort()));
    probe.close();
    KorvanNet client(base, {});
    StdoutCapture console;

    const QString sent = sendMsg(client, "13800138000");
    // The prefix is 15 characters long, so a greater size means that a reason follows it.
    QVERIFY2(sent.startsWith("Request error: ") && sent.size() > 15, qPrintable(sent));
    QCOMPARE(loginWithPwd(client, "13800138000", "pw"), "");
    QCOMPARE(loginWithCode(client, "13800138000", "123456"), "");
    QCOMPARE(getUserInfo(client, "tok-unreachable").value_or("<none>"), "");

    const QStringList lines = console.text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2); // sendMsg's and getUserInfo's; the logins are silent
    QCOMPARE(lines[0], sent);
    QVERIFY(lines[1].startsWith("Request error: "));
}

void TestKorvanNet::foreignCertificateIsRefused_data() {
    QTest::addColumn<QString>("serverCertificates");
    // The directories are known at this point because initTestCase() runs before any data
    // function.
    QTest::newRow("issued by an unknown CA") << m_untrusted;
    // The client trusts that CA here, but the certificate names another host.
    QTest::newRow("issued for another host") << m_otherHost;
}

void TestKorvanNet::foreignCertificateIsRefused() {
    QFETCH(QString, serverCertificates);
    FakeAccountService impostor;
    QVERIFY(impostor.start(serverCertificates));
    // With working replies in place, a client that accepted the certificate would return "stolen"
    // and "ok", so a refusal cannot be confused with an unscripted path.
    impostor.setReply("v1/user/login", 200, R"({"data":{"token":"stolen"}})");
    impostor.setReply("v1/sms/send", 200, "{}");
    // Both CAs are trusted in both rows. For the second row this makes the chain valid and leaves
    // the host name as the only ground for refusal.
    KorvanNet client(impostor.baseAddress(), QSslCertificate::fromPath(CertificateMaker::caPath(m_trusted)) +
                                                 QSslCertificate::fromPath(CertificateMaker::caPath(m_otherHost)));
    StdoutCapture console;

    QCOMPARE(loginWithPwd(client, "13800138000", "pw"), "");
    const QString sent = sendMsg(client, "13800138000");
    QVERIFY2(sent.startsWith("Request error: ") && sent.contains("SSL", Qt::CaseInsensitive), qPrintable(sent));
    // The handshake fails before any HTTP is sent, so neither the password nor the phone number
    // reached the other side.
    QVERIFY(impostor.requests().isEmpty());
}

void TestKorvanNet::connectTimeoutCoversOnlyTheConnection() {
    // A peer that takes the TCP connection but never answers the TLS handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    KorvanNet stalled(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort())), {});
    stalled.setConnectTimeout(300ms);
    StdoutCapture console;
    const QString sent = sendMsg(stalled, "13800138000");
    QVERIFY2(sent.startsWith("Request error: Connection timed out"), qPrintable(sent));
    // Shows that TCP did connect, so the time ran out in the TLS handshake: the connect limit
    // covers that as well.
    QVERIFY(silent.hasPendingConnections());

    // Once connected, a slow answer is waited for. The limit leaves room for a sanitizer build's
    // TLS handshake on a busy machine; the answer comes well after it.
    m_client->setConnectTimeout(2s);
    // The answer is held back for 5000 ms against a connect limit of 2 s. Were that limit applied
    // to the whole request, this call would fail; the default response limit of 30 s leaves room.
    m_service->setReply("v1/sms/send", HttpResponse{200, "application/json", "{}", 5000});
    QCOMPARE(sendMsg(*m_client, "13800138000"), "ok");

    QVERIFY(KorvanNet::defaultConnectTimeout == 180s);
}

void TestKorvanNet::stalledAnswerTimesOut_data() {
    QTest::addColumn<qsizetype>("bytesSent"); // of the answer, before the service falls silent
    QTest::newRow("not a word") << qsizetype(0);
    // Eight bytes are just "HTTP/1.1", without the status code.
    QTest::newRow("half a status line") << qsizetype(8);
    // Status line and headers of a 200 answer, but not its body: still no complete answer.
    QTest::newRow("head without body") << qsizetype(-2);
    // Negative values are markers, not byte counts: the real positions depend on the head's
    // length, which the test works out.
    QTest::newRow("half the body") << qsizetype(-3);
}

void TestKorvanNet::stalledAnswerTimesOut() {
    QFETCH(qsizetype, bytesSent);
    // The service takes every request and then holds the connection open without finishing.
    const QByteArray body = R"({"status":0,"data":{"token":"never-complete"}})";
    // Built here only to be measured. Its length has to match the head the service writes, or the
    // stall would fall at another place than the row's name says.
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: close\r\n\r\n";
    // The body is 46 bytes long, so -3 stops 23 bytes after the head; -2 stops right at its end,
    // and 0 and 8 are used as they are.
    const qsizetype stallAfter = bytesSent == -2   ? head.size()
                                 : bytesSent == -3 ? head.size() + body.size() / 2
                                                   : bytesSent;
    const HttpResponse stalled{200, "application/json", body, 0, stallAfter};
    for (const char* path : {"v1/sms/send", "v1/user/login", "v1/user/loginAndRegisterByPhone", "v1/user/getUserinfo"})
        m_service->setReply(path, stalled);
    // Each of the four calls below waits out this limit in full, about 1.6 s together. The message
    // gives it in seconds, hence 0.4 s.
    m_client->setResponseTimeout(400ms);
    StdoutCapture console;

    const QString sent = sendMsg(*m_client, "13800138000");
    QCOMPARE(sent, "Request error: No complete answer within 0.4 s");
    QCOMPARE(loginWithPwd(*m_client, "13800138000", "pw"), "");
    QCOMPARE(loginWithCode(*m_client, "13800138000", "123456"), "");
    QCOMPARE(getUserInfo(*m_client, "tok-stalled").value_or("<none>"), "");
    // One request for each call: a request that timed out is not sent again.
    QCOMPARE(m_service->requests().size(), 4);

    // Only sendMsg and getUserInfo say anything; the logins are silent.
    QCOMPARE(console.text(), sent + '\n' + sent + '\n');

    // The limits of a client of the build settings.
    const KorvanNet defaults(QUrl("https://127.0.0.1:9/"), {});
    // This client sends nothing; it exists only to have its limits read.
    QVERIFY(defaults.responseTimeout() == 30s);
    QVERIFY(defaults.connectTimeout() == 180s);
}

void TestKorvanNet::noCompletionAfterTheContextIsGone() {
    m_service->setReply("v1/sms/send", HttpResponse{200, "application/json", "{}", 2000});
    auto context = std::make_unique<QObject>();
    bool called = false;
    StdoutCapture console;
    m_client->sendMsg("13800138000", context.get(), [&called](const QString&) { called = true; });
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requests().size(), 1, waitMs);
    context.reset();

    // The caller gave up: the request is aborted (its console line says so) and the completion is
    // dropped.
    QTRY_VERIFY_WITH_TIMEOUT(console.text().contains("Request error: Cancelled"), waitMs);
    QVERIFY(!console.text().contains("验证码已发送"));
    QVERIFY(!called);
}

QTEST_GUILESS_MAIN(TestKorvanNet)
#include "tst_korvan_net.moc"
