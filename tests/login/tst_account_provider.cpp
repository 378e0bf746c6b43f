// The drawer's account holder against a scripted account service on loopback and a throw-away
// Secret Service (tests/support/with-keyring): the password form asks the service and checks its
// inputs, what the service says is told in the form, and a logout leaves no login behind, also
// when the keyring stops answering.
#include "catalogue/s.h"
#include "certificate_maker.h"
#include "common/login_gate.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"
#include "fake_account_service.h"
#include "providers/account_provider.h"
#include "stdout_capture.h"
#include "stopped_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr int waitMs = 30000;
const QString token = QStringLiteral("tok-account-77");
const QString accountPath = QStringLiteral("v1/user/account");
const QString setPasswordPath = QStringLiteral("v1/user/setPassword");
const QString logoutPath = QStringLiteral("v1/user/logout");
const QString sessionEnded = QStringLiteral("账户服务已不认可此次登录，请退出登录后重新登录。");

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
}

} // namespace

class TestAccountProvider : public QObject {
    Q_OBJECT

    QTemporaryDir m_certificates;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<KorvanNet> m_net;
    std::unique_ptr<AccountProvider> m_account;

    QList<HttpRequest> requestsTo(const QString& path) const {
        QList<HttpRequest> found;
        for (const HttpRequest& request : m_service->requests())
            if (request.path == path)
                found.append(request);
        return found;
    }
    void setAccountAnswer(bool hasPassword) {
        m_service->setReply(accountPath, 200,
                            QJsonDocument(QJsonObject{{"data", QJsonObject{{"hasPassword", hasPassword}}}}).toJson());
    }
    // Opens the form on an account with or without a password.
    void openForm(bool hasPassword) {
        setAccountAnswer(hasPassword);
        m_account->checkPassword();
        QTRY_VERIFY_WITH_TIMEOUT(!m_account->busy(), waitMs);
        QCOMPARE(m_account->passwordState(),
                 int(hasPassword ? AccountProvider::HasPassword : AccountProvider::NoPassword));
    }
    bool storeLogin() {
        std::optional<bool> saved;
        StorageService::saveToken(token, this, [&saved](bool ok) { saved = ok; });
        return QTest::qWaitFor([&] { return saved.has_value(); }, waitMs) && *saved &&
               StorageService::setAccountPhone(QStringLiteral("8000"));
    }
    std::optional<QString> storedToken() {
        bool done = false;
        std::optional<QString> found;
        StorageService::getToken(this, [&](const std::optional<QString>& t) {
            found = t;
            done = true;
        });
        (void)QTest::qWaitFor([&] { return done; }, waitMs);
        return found;
    }

private slots:
    void initTestCase() {
        S::load({QStringLiteral("zh"), QStringLiteral("CN")});
        QString error;
        QVERIFY2(CertificateMaker::make(m_certificates.path(), {"127.0.0.1"}, &error), qPrintable(error));
    }

    void init() {
        StorageService::setSecretTimeout(StorageService::defaultSecretTimeout);
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->start(m_certificates.path()));
        m_service->setReply(setPasswordPath, 200, R"({"status":0})");
        m_service->setReply(logoutPath, 200, R"({"status":0})");
        m_net = std::make_unique<KorvanNet>(
            m_service->baseAddress(),
            KorvanNet::caCertificatesFromFile(CertificateMaker::caPath(m_certificates.path())));
        m_account = std::make_unique<AccountProvider>([this] { return m_net.get(); }, true);
        m_account->signIn(token, QStringLiteral("8000"));
    }

    void cleanup() {
        m_account.reset();
        m_net.reset();
        m_service.reset();
    }

    void shownAccount() {
        QVERIFY(m_account->loggedIn());
        QCOMPARE(m_account->maskedPhone(), QStringLiteral("*******8000"));
        AccountProvider unknown([this] { return m_net.get(); }, false);
        unknown.signIn(token, QString());
        QCOMPARE(unknown.maskedPhone(), QString());
    }

    // Opening the form asks the service with the session's token; the answer decides the form, a
    // session the service does not know is told.
    void formAsksTheService_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("no password") << 200 << QByteArray(R"({"data":{"hasPassword":false}})")
                                     << int(AccountProvider::NoPassword) << QString();
        QTest::newRow("a password") << 200 << QByteArray(R"({"data":{"hasPassword":true}})")
                                    << int(AccountProvider::HasPassword) << QString();
        QTest::newRow("session unknown") << 401 << QByteArray(R"({"status":1})")
                                         << int(AccountProvider::PasswordUnknown) << sessionEnded;
    }
    void formAsksTheService() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, message);
        m_service->setReply(accountPath, status, body);
        m_account->checkPassword();
        QVERIFY(m_account->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!m_account->busy(), waitMs);
        QCOMPARE(m_account->passwordState(), state);
        QCOMPARE(m_account->message(), message);
        QCOMPARE(m_account->messageIsError(), !message.isEmpty());
        QCOMPARE(requestsTo(accountPath).size(), 1);
        QCOMPARE(requestsTo(accountPath)[0].header("token"), token.toUtf8());
    }

    // The form's own checks: each is told in the form, and nothing goes to the service.
    void formChecks_data() {
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("5 characters") << false << ""
                                      << "12345"
                                      << "12345" << QStringLiteral("密码至少需要 6 个字符。");
        QTest::newRow("not the same twice") << false << ""
                                            << "secret-1"
                                            << "secret-2" << QStringLiteral("两次输入的新密码不一致。");
        QTest::newRow("change without the current one") << true << ""
                                                        << "secret-1"
                                                        << "secret-1" << QStringLiteral("请输入当前密码。");
    }
    void formChecks() {
        QFETCH(bool, hasPassword);
        QFETCH(QString, current);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        openForm(hasPassword);
        m_account->setPassword(current, password, repeat);
        QCOMPARE(m_account->message(), message);
        QVERIFY(m_account->messageIsError());
        QVERIFY(!m_account->busy());
        QCOMPARE(requestsTo(setPasswordPath).size(), 0);
    }

    // What goes to the service (the current password only when changing one, the session's token)
    // and what the form says of the answer.
    void passwordSaved_data() {
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        const QString saved = QStringLiteral("密码已保存，现在可以用手机号和此密码登录。");
        QTest::newRow("first password") << false << 200 << saved << false;
        QTest::newRow("changed") << true << 200 << saved << false;
        QTest::newRow("wrong current password") << true << 403 << QStringLiteral("当前密码错误。") << true;
        QTest::newRow("number locked") << true << 429
                                       << QStringLiteral("该手机号错误次数过多，已被暂时锁定，请稍后再试。") << true;
        QTest::newRow("session unknown") << false << 401 << sessionEnded << true;
    }
    void passwordSaved() {
        QFETCH(bool, hasPassword);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, error);
        m_service->setReply(setPasswordPath, status, R"({"status":1})");
        openForm(hasPassword);
        QSignalSpy saved(m_account.get(), &AccountProvider::passwordSaved);
        StdoutCapture console;

        m_account->setPassword(QStringLiteral("old secret"), QStringLiteral("new secret"),
                               QStringLiteral("new secret"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_account->busy(), waitMs);
        QCOMPARE(m_account->message(), message);
        QCOMPARE(m_account->messageIsError(), error);
        QCOMPARE(saved.size(), error ? 0 : 1);
        if (!error)
            QCOMPARE(m_account->passwordState(), int(AccountProvider::HasPassword));
        const QList<HttpRequest> sent = requestsTo(setPasswordPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("token"), token.toUtf8());
        QJsonObject expected{{"password", "new secret"}};
        if (hasPassword)
            expected.insert("currentPassword", "old secret");
        QCOMPARE(QJsonDocument::fromJson(sent[0].body).object(), expected);
        QVERIFY(!console.text().contains("secret"));
        QVERIFY(!console.text().contains(token));
    }

    // The logout forgets the login time and the digits at once and asks for the login page; the
    // token goes from the secret store and the service ends the session. The next start needs a login.
    void logoutLeavesNoLogin() {
        QVERIFY(storeLogin());
        QSignalSpy out(m_account.get(), &AccountProvider::loggedOut);
        m_account->logout();
        QCOMPARE(out.size(), 1);
        QVERIFY(!m_account->loggedIn());
        QCOMPARE(m_account->maskedPhone(), QString());
        QVERIFY(!preferences().contains("loginTime"));
        QVERIFY(!preferences().contains("accountPhone"));
        QTRY_VERIFY_WITH_TIMEOUT(!storedToken().has_value(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(logoutPath).size(), 1, waitMs);
        QCOMPARE(requestsTo(logoutPath)[0].header("token"), token.toUtf8());
        QCOMPARE(m_account->logoutProblem(), QString());

        // Once is enough: a second logout does nothing.
        m_account->logout();
        QCOMPARE(out.size(), 1);
    }

    // A keyring that does not answer: the logout is done all the same (the login page comes at
    // once, the login time is gone, so the token left in the store is no login) and the page is told.
    void logoutWithAStoppedKeyring() {
        QVERIFY(storeLogin());
        QTRY_VERIFY_WITH_TIMEOUT(secretServicePid() > 0, waitMs);
        StorageService::setSecretTimeout(500ms);
        QSignalSpy out(m_account.get(), &AccountProvider::loggedOut);
        {
            StoppedProcess keyring(secretServicePid());
            QVERIFY(keyring.stopped());
            m_account->logout();
            QCOMPARE(out.size(), 1);
            QVERIFY(!preferences().contains("loginTime"));
            QTRY_COMPARE_WITH_TIMEOUT(
                m_account->logoutProblem(),
                QStringLiteral("已退出登录。系统密钥环未响应，已保存的登录未能从中删除，但不会再被使用。"), waitMs);
        }
        StorageService::setSecretTimeout(StorageService::defaultSecretTimeout);
        std::optional<bool> needsLogin;
        LoginGate::run(this, [&needsLogin](LoginGate::Decision decision) { needsLogin = decision.needsLogin; });
        QTRY_VERIFY_WITH_TIMEOUT(needsLogin.has_value(), waitMs);
        QVERIFY(*needsLogin);

        // The next login clears the word.
        m_account->signIn(token, QStringLiteral("8000"));
        QCOMPARE(m_account->logoutProblem(), QString());
    }
};

QTEST_GUILESS_MAIN(TestAccountProvider)
#include "tst_account_provider.moc"
