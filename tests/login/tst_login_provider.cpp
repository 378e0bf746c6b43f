// The login page's holder against a scripted account service on loopback and a throw-away
// Secret Service (see tests/support/with-keyring).
#include "catalogue/s.h"
#include "certificate_maker.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"
#include "fake_account_service.h"
#include "manual_ticker.h"
#include "routes/login/login_provider.h"
#include "settings.h"
#include "stdout_capture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace {

constexpr int waitMs = 30000;

const QString phone = QStringLiteral("13800138000");
const QString probePhone = QStringLiteral("probe");
const QString codePath = QStringLiteral("v1/user/loginAndRegisterByPhone");
const QString passwordPath = QStringLiteral("v1/user/login");
const QString sendPath = QStringLiteral("v1/sms/send");
const QString userInfoPath = QStringLiteral("v1/user/getUserinfo");
const QString wrongCode = QStringLiteral("手机号或验证码错误。");
const QString wrongPassword = QStringLiteral("手机号或密码错误。");

const QByteArray userRecord = R"({"status":0,"errorcode":0,"data":{"id":7,"phone":"13800138000","account":"a",
    "info":{"username":"u","gender":0,"avatar":"","birthday":"","coin":42,"exp":0,"level":1,
            "draw_lottery_counts":0,"count_follow":"0","count_fans":"0","description":"","games":"","address":""},
    "auth":{"username_style":"","avatar_pendant":"","status_symbol":"","bgimg":""},
    "foruminfo":{"count":0,"hot_count":"0"}}})";

} // namespace

class TestLoginProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void loginRefused_data();
    void loginRefused();
    void loginStoresTokenAndLeaves_data();
    void loginStoresTokenAndLeaves();
    void undecodableUserRecordStoresNothing();
    void codeRequestRejected();
    void codeRequestStartsTheCountdown();
    void stalledServiceEndsThePendingRequest_data();
    void stalledServiceEndsThePendingRequest();
    void forgetPwdOpensTheResetPage();
    void lockedNumberIsTold_data();
    void lockedNumberIsTold();
    void resetChecks_data();
    void resetChecks();
    void resetWithACode_data();
    void resetWithACode();

private:
    // The requests the service received from the holder, once everything sent before this call
    // has been answered (a request of our own goes last and is left out).
    QList<HttpRequest> requestsSoFar();
    std::optional<QString> storedToken();
    void setInputs(int method, const QString& phoneText, const QString& secret);

    QTemporaryDir m_certificates;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<KorvanNet> m_net;
    std::unique_ptr<LoginProvider> m_login;
    ManualTicker* m_ticker = nullptr;
    std::unique_ptr<QSignalSpy> m_notices;
    std::unique_ptr<QSignalSpy> m_routes;
    std::unique_ptr<QSignalSpy> m_loggedIn;
};

QList<HttpRequest> TestLoginProvider::requestsSoFar() {
    bool answered = false;
    m_net->sendMsg(probePhone, this, [&answered](const QString&) { answered = true; });
    if (!QTest::qWaitFor([&answered] { return answered; }, waitMs))
        return {};
    QList<HttpRequest> requests = m_service->requests();
    requests.removeIf([](const HttpRequest& request) {
        return QJsonDocument::fromJson(request.body).object().value("phone").toString() == probePhone;
    });
    return requests;
}

std::optional<QString> TestLoginProvider::storedToken() {
    bool done = false;
    std::optional<QString> token;
    StorageService::getToken(this, [&](const std::optional<QString>& stored) {
        done = true;
        token = stored;
    });
    (void)QTest::qWaitFor([&done] { return done; }, waitMs);
    return done ? token : std::optional<QString>(QStringLiteral("<no completion>"));
}

void TestLoginProvider::setInputs(int method, const QString& phoneText, const QString& secret) {
    m_login->_switchLoginMethod(method);
    m_login->setPhoneController(phoneText);
    m_login->setSecretController(secret);
}

void TestLoginProvider::initTestCase() {
    S::load({QStringLiteral("zh"), QStringLiteral("CN")});
    QVERIFY(m_certificates.isValid());
    QString error;
    QVERIFY2(CertificateMaker::make(m_certificates.path(), {"127.0.0.1"}, &error), qPrintable(error));
}

void TestLoginProvider::init() {
    m_service = std::make_unique<FakeAccountService>();
    QVERIFY(m_service->start(m_certificates.path()));
    m_service->setReply(sendPath, 200, "{}");
    m_net = std::make_unique<KorvanNet>(
        m_service->baseAddress(), KorvanNet::caCertificatesFromFile(CertificateMaker::caPath(m_certificates.path())));
    m_ticker = new ManualTicker;
    m_login = std::make_unique<LoginProvider>(m_net.get(), m_ticker);
    m_notices = std::make_unique<QSignalSpy>(m_login.get(), &LoginProvider::notice);
    m_routes = std::make_unique<QSignalSpy>(m_login.get(), &LoginProvider::replaceRoute);
    m_loggedIn = std::make_unique<QSignalSpy>(m_login.get(), &LoginProvider::loggedIn);

    bool cleared = false;
    StorageService::clearToken(this, [&cleared](bool) { cleared = true; });
    QVERIFY(QTest::qWaitFor([&cleared] { return cleared; }, waitMs));
}

void TestLoginProvider::cleanup() {
    m_loggedIn.reset();
    m_routes.reset();
    m_notices.reset();
    m_login.reset();
    m_net.reset();
    m_service.reset();
}

void TestLoginProvider::checks_data() {
    QTest::addColumn<QString>("phoneText");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("phoneOk");
    QTest::addColumn<bool>("secretOk");

    QTest::newRow("10 digits") << "1380013800"
                               << "pw" << false << true;
    QTest::newRow("11 digits") << phone << "pw" << true << true;
    QTest::newRow("12 digits") << "138001380001"
                               << "pw" << false << true;
    QTest::newRow("spaces around 11 digits") << " \t13800138000  "
                                             << "pw" << true << true;
    QTest::newRow("empty phone") << ""
                                 << "pw" << false << true;
    QTest::newRow("empty secret") << phone << "" << true << false;
    QTest::newRow("single space secret") << phone << " " << true << true;
    QTest::newRow("both wrong") << "138"
                                << "" << false << false;
}

void TestLoginProvider::checks() {
    QFETCH(QString, phoneText);
    QFETCH(QString, secret);
    QFETCH(bool, phoneOk);
    QFETCH(bool, secretOk);
    const QString phoneNotice = QStringLiteral("请输入正确的手机号。");
    const QString secretNotice = QStringLiteral("请输入密码或验证码。");
    setInputs(LoginProvider::codeMethod, phoneText, secret);

    QCOMPARE(m_login->_checkPhoneNumber(), phoneOk);
    QCOMPARE(m_login->_checkPwd(), secretOk);
    QList<QVariantList> expected;
    if (!phoneOk)
        expected.append({phoneNotice, true});
    if (!secretOk)
        expected.append({secretNotice, true});
    QCOMPARE(*m_notices, expected);
    if (phoneOk && secretOk)
        return;

    // A failed check stops every request, with the first failing check's notice only.
    m_notices->clear();
    const QString firstNotice = phoneOk ? secretNotice : phoneNotice;
    m_login->_loginWithMsg();
    m_login->_loginWithPwd();
    expected = {{firstNotice, true}, {firstNotice, true}};
    if (!phoneOk) {
        m_login->_sendMsg();
        expected.append({phoneNotice, true});
    }
    QCOMPARE(*m_notices, expected);
    QCOMPARE(requestsSoFar().size(), 0);
}

void TestLoginProvider::loginRefused_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("secretMember");
    QTest::addColumn<QString>("notice");

    QTest::newRow("wrong code") << int(LoginProvider::codeMethod) << codePath << "code" << wrongCode;
    QTest::newRow("wrong password") << int(LoginProvider::passwordMethod) << passwordPath << "password"
                                    << wrongPassword;
}

void TestLoginProvider::loginRefused() {
    QFETCH(int, method);
    QFETCH(QString, path);
    QFETCH(QString, secretMember);
    QFETCH(QString, notice);
    m_service->setReply(path, 401, R"({"msg":"refused"})");
    const QString secret = QStringLiteral("Secret-4711 ");
    setInputs(method, phone, secret);

    StdoutCapture console;
    m_login->login();
    QVERIFY(QTest::qWaitFor([this] { return !m_notices->isEmpty(); }, waitMs));

    // Shown after the notice on screen, not in its place.
    QCOMPARE(*m_notices, (QList<QVariantList>{{notice, false}}));
    QCOMPARE(m_routes->size(), 0);
    QCOMPARE(m_login->phoneController(), phone);
    QCOMPARE(m_login->secretController(), secret);
    const QList<HttpRequest> requests = requestsSoFar();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].path, path);
    // The inputs' texts go out as they are.
    QCOMPARE(QJsonDocument::fromJson(requests[0].body).object().value(secretMember).toString(), secret);
    QVERIFY(!storedToken());
    QVERIFY(!console.text().contains(secret.trimmed()));
}

void TestLoginProvider::loginStoresTokenAndLeaves_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("path");

    QTest::newRow("code") << int(LoginProvider::codeMethod) << codePath;
    QTest::newRow("password") << int(LoginProvider::passwordMethod) << passwordPath;
}

void TestLoginProvider::loginStoresTokenAndLeaves() {
    QFETCH(int, method);
    QFETCH(QString, path);
    const QString token = QStringLiteral("tök-9Ab/+=x");
    const QString secret = QStringLiteral("Secret-0815");
    m_service->setReply(path, 200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"token", token}}}}).toJson());
    m_service->setReply(userInfoPath, 200, userRecord);
    setInputs(method, phone, secret);

    StdoutCapture console;
    m_login->login();
    QVERIFY(QTest::qWaitFor([this] { return !m_routes->isEmpty(); }, waitMs));

    QCOMPARE(*m_routes, (QList<QVariantList>{{QStringLiteral("./test")}}));
    QCOMPARE(*m_loggedIn, (QList<QVariantList>{{token, QStringLiteral("8000")}}));
    QCOMPARE(m_notices->size(), 0);
    QCOMPARE(storedToken().value_or("<none>"), token);
    // The drawer shows the number's last four digits, kept beside the login time.
    QCOMPARE(StorageService::accountPhone(), QStringLiteral("8000"));
    const QList<HttpRequest> requests = requestsSoFar();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].path, path);
    QCOMPARE(requests[1].path, userInfoPath);
    QCOMPARE(requests[1].header("token"), token.toUtf8());
    const QString output = console.text();
    QVERIFY(!output.contains(token));
    QVERIFY(!output.contains(secret));
}

void TestLoginProvider::undecodableUserRecordStoresNothing() {
    m_service->setReply(passwordPath, 200, R"({"data":{"token":"tok-1"}})");
    m_service->setReply(userInfoPath, 200, R"({"status":0,"errorcode":0})");
    setInputs(LoginProvider::passwordMethod, phone, QStringLiteral("pw"));

    StdoutCapture console;
    m_login->login();
    QVERIFY(QTest::qWaitFor([&console] { return console.text().contains("getUserInfo err: data: missing"); }, waitMs));

    QCOMPARE(m_routes->size(), 0);
    QCOMPARE(m_notices->size(), 0);
    QVERIFY(!storedToken());
}

void TestLoginProvider::codeRequestRejected() {
    m_service->setReply(sendPath, 400, R"({"msg":{"phone":"手机号格式错误"}})");
    setInputs(LoginProvider::codeMethod, phone, QString());

    m_login->_sendMsg();
    QVERIFY(QTest::qWaitFor([this] { return !m_notices->isEmpty(); }, waitMs));

    QCOMPARE(*m_notices, (QList<QVariantList>{{QStringLiteral("手机号格式错误"), false}}));
    SendCountdownProvider* countdown = m_login->countdown();
    QVERIFY(countdown->canSend());
    QCOMPARE(countdown->sendLabel(), "发送验证码");
    QVERIFY(!m_ticker->isActive());
}

void TestLoginProvider::codeRequestStartsTheCountdown() {
    SendCountdownProvider* countdown = m_login->countdown();
    setInputs(LoginProvider::codeMethod, phone, QString());

    StdoutCapture console;
    m_login->_sendMsg();
    QVERIFY(QTest::qWaitFor([countdown] { return !countdown->canSend(); }, waitMs));
    QCOMPARE(countdown->sendLabel(), "60 秒后重新获取");
    QVERIFY(console.text().split('\n').contains(phone));

    // A press during the countdown only writes its console line.
    m_login->_sendMsg();
    QVERIFY(console.text().endsWith("计时未到, 不能请求发送验证码\n"));
    QCOMPARE(requestsSoFar().size(), 1);

    // Switching to the password and back leaves the countdown running.
    m_login->_switchLoginMethod(LoginProvider::passwordMethod);
    m_ticker->fire();
    m_login->_switchLoginMethod(LoginProvider::codeMethod);
    QCOMPARE(countdown->sendLabel(), "59 秒后重新获取");

    // Once it has run out, a new code can be requested.
    m_ticker->fire(SendCountdownProvider::seconds - 1);
    QCOMPARE(countdown->sendLabel(), "发送验证码");
    QVERIFY(countdown->canSend());
    m_login->_sendMsg();
    QVERIFY(QTest::qWaitFor([countdown] { return !countdown->canSend(); }, waitMs));
    QCOMPARE(countdown->sendLabel(), "60 秒后重新获取");
    QCOMPARE(requestsSoFar().size(), 2);
    QCOMPARE(m_notices->size(), 0);
}

void TestLoginProvider::stalledServiceEndsThePendingRequest_data() {
    QTest::addColumn<int>("action"); // 0: request a code, else log in with that method
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("notice");

    // Whatever was asked, the page says that the service did not answer in time (not that the code
    // or the password was wrong).
    const QString timedOut = QStringLiteral("账户服务未及时响应，请重试。");
    QTest::newRow("code request") << 0 << sendPath << timedOut;
    QTest::newRow("login with code") << int(LoginProvider::codeMethod) << codePath << timedOut;
    QTest::newRow("login with password") << int(LoginProvider::passwordMethod) << passwordPath << timedOut;
}

void TestLoginProvider::stalledServiceEndsThePendingRequest() {
    QFETCH(int, action);
    QFETCH(QString, path);
    QFETCH(QString, notice);
    // The service takes the request and holds the connection open without a word.
    m_service->setReply(path, HttpResponse{200, "application/json", "{}", 0, 0});
    m_net->setResponseTimeout(std::chrono::milliseconds(500));
    setInputs(action == 0 ? int(LoginProvider::codeMethod) : action, phone, QStringLiteral("123456"));
    const bool codeRequest = action == 0;
    auto press = [this, codeRequest] { codeRequest ? m_login->_sendMsg() : m_login->login(); };
    auto pending = [this, codeRequest] { return codeRequest ? m_login->sendPending() : m_login->loginPending(); };
    auto requestsTo = [this](const QString& target) {
        return std::count_if(m_service->requests().cbegin(), m_service->requests().cend(),
                             [&target](const HttpRequest& request) { return request.path == target; });
    };

    // Three presses while the first request waits: one request, and the button shows it is busy.
    press();
    QVERIFY(pending());
    press();
    press();
    QVERIFY(QTest::qWaitFor([&] { return !pending(); }, waitMs));
    QCOMPARE(requestsTo(path), 1);
    QCOMPARE(*m_notices, (QList<QVariantList>{{notice, false}}));
    QVERIFY(m_login->countdown()->canSend()); // no countdown without "ok"
    QCOMPARE(m_routes->size(), 0);

    // The service is back: the next press goes out and succeeds.
    m_service->setReply(path, 200, R"({"data":{"token":"tok-after-stall"}})");
    m_service->setReply(userInfoPath, 200, userRecord);
    press();
    if (codeRequest) {
        QVERIFY(QTest::qWaitFor([this] { return !m_login->countdown()->canSend(); }, waitMs));
    } else {
        QVERIFY(QTest::qWaitFor([this] { return !m_routes->isEmpty(); }, waitMs));
        QVERIFY(!m_login->loginPending());
    }
    QCOMPARE(requestsTo(path), 2);
    QCOMPARE(m_notices->size(), 1);
}

void TestLoginProvider::forgetPwdOpensTheResetPage() {
    QList<QUrl> opened;
    m_login->setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
    m_login->_switchLoginMethod(LoginProvider::passwordMethod);

    m_login->_forgetPwd();
    QCOMPARE(opened, QList<QUrl>{QUrl(QString::fromUtf8(settings::passwordResetPage))});
}

void TestLoginProvider::lockedNumberIsTold_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("retryAfter"); // the header; empty: none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");

    const QString code = codePath;
    const QString password = passwordPath;
    const int byCode = LoginProvider::codeMethod;
    const int byPassword = LoginProvider::passwordMethod;
    QTest::newRow("password, 45 s") << byPassword << password << QByteArray("45") << QByteArray("{}")
                                    << QStringLiteral("该手机号错误次数过多，已锁定 45 秒，请稍后再试。");
    QTest::newRow("code, 60 s") << byCode << code << QByteArray("60") << QByteArray("{}")
                                << QStringLiteral("该手机号错误次数过多，已锁定 1 分钟，请稍后再试。");
    // Rounded up: the user is never told a lock is shorter than it is.
    QTest::newRow("password, 61 s") << byPassword << password << QByteArray("61") << QByteArray("{}")
                                    << QStringLiteral("该手机号错误次数过多，已锁定 2 分钟，请稍后再试。");
    QTest::newRow("only the body says") << byPassword << password << QByteArray() << QByteArray(R"({"retryAfter":120})")
                                        << QStringLiteral("该手机号错误次数过多，已锁定 2 分钟，请稍后再试。");
    QTest::newRow("nobody says") << byCode << code << QByteArray() << QByteArray("{}")
                                 << QStringLiteral("该手机号错误次数过多，已被暂时锁定，请稍后再试。");
}

// A service that refuses the number for now (429) is told as that, with how long, not as a wrong
// code or password.
void TestLoginProvider::lockedNumberIsTold() {
    QFETCH(int, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, retryAfter);
    QFETCH(QByteArray, body);
    QFETCH(QString, notice);
    HttpResponse locked{429, "application/json", body};
    if (!retryAfter.isEmpty())
        locked.headers.append({"Retry-After", retryAfter});
    m_service->setReply(path, locked);
    setInputs(method, phone, QStringLiteral("123456"));

    m_login->login();
    QVERIFY(QTest::qWaitFor([this] { return !m_notices->isEmpty(); }, waitMs));
    QCOMPARE(*m_notices, (QList<QVariantList>{{notice, false}}));
    QVERIFY(!m_login->loginPending());
    QCOMPARE(m_routes->size(), 0);
}

void TestLoginProvider::resetChecks_data() {
    QTest::addColumn<QString>("phoneText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");

    QTest::newRow("10-digit number") << "1380013800" << "123456" << "secret-1" << "secret-1"
                                     << QStringLiteral("请输入正确的手机号。");
    QTest::newRow("no code") << phone << "" << "secret-1" << "secret-1" << QStringLiteral("请输入验证码。");
    QTest::newRow("5 characters") << phone << "123456" << "12345" << "12345"
                                  << QStringLiteral("密码至少需要 6 个字符。");
    QTest::newRow("not the same twice") << phone << "123456" << "secret-1" << "secret-2"
                                        << QStringLiteral("两次输入的新密码不一致。");
}

// The reset form's own checks: each stops the reset with its word in the form, no request sent.
void TestLoginProvider::resetChecks() {
    QFETCH(QString, phoneText);
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    setInputs(LoginProvider::passwordMethod, phoneText, QString());

    m_login->resetPassword(code, password, repeat);
    QCOMPARE(m_login->resetMessage(), message);
    QVERIFY(m_login->resetMessageIsError());
    QVERIFY(!m_login->resetPending());
    QCOMPARE(requestsSoFar().size(), 0);
}

void TestLoginProvider::resetWithACode_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: done

    QTest::newRow("done") << 200 << QString();
    QTest::newRow("wrong code") << 401 << QStringLiteral("手机号或验证码错误。");
    QTest::newRow("number locked") << 429 << QStringLiteral("该手机号错误次数过多，已被暂时锁定，请稍后再试。");
}

// The reset goes out with the number, the code and the new password as typed; once done the page is
// on the password method with an empty password and says to log in with the new one; a refusal
// stays in the form, which keeps its inputs.
void TestLoginProvider::resetWithACode() {
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString resetPath = QStringLiteral("v1/user/resetPassword");
    m_service->setReply(resetPath, status, status == 200 ? R"({"status":0})" : R"({"status":1})");
    setInputs(LoginProvider::codeMethod, phone, QStringLiteral("old code text"));
    QSignalSpy done(m_login.get(), &LoginProvider::resetDone);

    m_login->resetPassword(QStringLiteral("654321"), QStringLiteral("new secret"), QStringLiteral("new secret"));
    QVERIFY(m_login->resetPending());
    QVERIFY(QTest::qWaitFor([this] { return !m_login->resetPending(); }, waitMs));

    const QList<HttpRequest> requests = requestsSoFar();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].path, resetPath);
    QCOMPARE(QJsonDocument::fromJson(requests[0].body).object(),
             (QJsonObject{{"phone", phone}, {"code", "654321"}, {"password", "new secret"}}));
    QCOMPARE(m_login->resetMessage(), message);
    if (message.isEmpty()) {
        QCOMPARE(done.size(), 1);
        QCOMPARE(m_login->loginMethod(), int(LoginProvider::passwordMethod));
        QCOMPARE(m_login->secretController(), QString());
        QCOMPARE(*m_notices, (QList<QVariantList>{{QStringLiteral("密码已重置，请用新密码登录。"), true}}));
    } else {
        QVERIFY(m_login->resetMessageIsError());
        QCOMPARE(done.size(), 0);
        QCOMPARE(m_login->loginMethod(), int(LoginProvider::codeMethod));
        QCOMPARE(m_notices->size(), 0);
    }
}

QTEST_GUILESS_MAIN(TestLoginProvider)
#include "tst_login_provider.moc"
