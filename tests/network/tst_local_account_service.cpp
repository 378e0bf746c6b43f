// The local account service as padbench starts it: the real padbench-account-service program, run
// by LocalAccountService on first use, with a data folder of the test's own. A whole code login
// through the account client; the service listens on loopback only; two services share a data
// folder; passwords set, used and guessed; the code shown on the page; a service that cannot
// start, a refused port and a name that does not resolve each end the request with the page's
// notice, and they end from what the system reported, not from a timer.
#include "common/network/korvan_net.h"
#include "common/network/local_account_service.h"
#include "providers/account_provider.h"
#include "routes/login/login_provider.h"
#include "stdout_capture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int waitMs = 60000;
const QString phone = QStringLiteral("13800138000");

// The sockets in LISTEN state on `port`, as "address:port" in /proc/net/tcp's hexadecimal form.
QStringList listeners(quint16 port) {
    QStringList found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || fields[3] != "0A")
                continue;
            const QList<QByteArray> local = fields[1].split(':');
            if (local.size() == 2 && local[1].toUInt(nullptr, 16) == port)
                found.append(QString::fromLatin1(fields[1]));
        }
    }
    return found;
}

// What one operation of the client came to.
struct Result {
    bool done = false;
    KorvanNet::Outcome outcome;
};

} // namespace

class TestLocalAccountService : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
    }

    // Send a code, take the code the service made, log in with it, fetch the user record: the
    // service started on the first request and listens on 127.0.0.1 alone; it ends with its owner.
    void codeLoginAgainstTheStartedService() {
        auto service = std::make_unique<LocalAccountService>(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        KorvanNet net(service.get());
        QSignalSpy codes(service.get(), &LocalAccountService::codeIssued);
        QVERIFY(!service->isRunning());

        const Result sent = sendMsg(net, phone);
        QCOMPARE(sent.outcome.value, QStringLiteral("ok"));
        QVERIFY(service->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(codes.size(), 1, waitMs);
        QCOMPARE(codes[0][0].toString(), phone);
        const QString code = codes[0][1].toString();
        QCOMPARE(code.size(), 6);

        // Loopback only: one listening socket on the port, bound to 127.0.0.1.
        QCOMPARE(listeners(service->port()), QStringList{QStringLiteral("0100007F:%1").arg(service->port(), 4, 16, QLatin1Char('0')).toUpper()});
        QCOMPARE(net.baseAddress().host(), QStringLiteral("127.0.0.1"));

        Result login;
        net.loginAndRegisterWithCode(phone, code, this, KorvanNet::OutcomeResult([&login](const KorvanNet::Outcome& o) {
                                         login = {true, o};
                                     }));
        QTRY_VERIFY_WITH_TIMEOUT(login.done, waitMs);
        QCOMPARE(login.outcome.failure, KorvanNet::Failure::none);
        QVERIFY(!login.outcome.value.isEmpty());

        Result info;
        net.getUserInfo(login.outcome.value, this,
                        KorvanNet::OutcomeResult([&info](const KorvanNet::Outcome& o) { info = {true, o}; }));
        QTRY_VERIFY_WITH_TIMEOUT(info.done, waitMs);
        QCOMPARE(info.outcome.failure, KorvanNet::Failure::none);
        QCOMPARE(info.outcome.value, QString());

        // The CA and its server certificate stay in the data folder; the CA's key does not.
        QVERIFY(QFile::exists(m_data->filePath(QStringLiteral("tls/ca.pem"))));
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("tls/ca.key"))));
        QCOMPARE(QFile::permissions(m_data->filePath(QStringLiteral("tls/server.key"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        const qint64 pid = service->processId();
        QVERIFY(pid > 0);
        service.reset();
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1); // gone, and reaped
    }

    // The login page against the local service: it says so, and the code that the service made
    // for the number asked for shows on the page.
    void loginPageShowsTheLocalCode() {
        LocalAccountService service(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        KorvanNet net(&service);
        LoginProvider login(&net);
        QVERIFY(login.localAccount());
        login.setPhoneController(phone);
        login._sendMsg();
        QTRY_VERIFY_WITH_TIMEOUT(!login.localCode().isEmpty(), waitMs);
        login.setSecretController(login.localCode());
        QSignalSpy routes(&login, &LoginProvider::replaceRoute);
        // The token store is not the subject here: the login goes on whatever the store says.
        StorageService::setSecretWriter([](const QString&, auto written) { written(false, QStringLiteral("no store")); });
        login.login();
        QTRY_COMPARE_WITH_TIMEOUT(routes.size(), 1, waitMs);
        StorageService::setSecretWriter({});

        // A client of a maker's service has none of this.
        KorvanNet remote(QUrl(QStringLiteral("https://127.0.0.1:9/")), {});
        LoginProvider other(&remote);
        QVERIFY(!other.localAccount());
    }

    // A new user's way with the local service, through the page's and the drawer's holders: a code
    // login, a first password, a logout, a login with the password. Then five wrong passwords lock
    // the number, and the page says so.
    void passwordLifeCycle() {
        LocalAccountService service(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        KorvanNet net(&service);
        StorageService::setSecretWriter([](const QString&, auto written) { written(false, QStringLiteral("no store")); });
        AccountProvider account([&net] { return &net; }, true);

        auto page = std::make_unique<LoginProvider>(&net);
        QSignalSpy loggedIn(page.get(), &LoginProvider::loggedIn);
        page->setPhoneController(phone);
        page->_sendMsg();
        QTRY_VERIFY_WITH_TIMEOUT(!page->localCode().isEmpty(), waitMs);
        page->setSecretController(page->localCode());
        page->login();
        QTRY_COMPARE_WITH_TIMEOUT(loggedIn.size(), 1, waitMs);
        QCOMPARE(loggedIn[0][1].toString(), QStringLiteral("8000"));
        account.signIn(loggedIn[0][0].toString(), loggedIn[0][1].toString());

        account.checkPassword();
        QTRY_COMPARE_WITH_TIMEOUT(account.passwordState(), int(AccountProvider::NoPassword), waitMs);
        QSignalSpy saved(&account, &AccountProvider::passwordSaved);
        account.setPassword(QString(), QStringLiteral("first-secret"), QStringLiteral("first-secret"));
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, waitMs);
        account.logout();
        QVERIFY(!account.loggedIn());

        page = std::make_unique<LoginProvider>(&net);
        QSignalSpy routes(page.get(), &LoginProvider::replaceRoute);
        QSignalSpy notices(page.get(), &LoginProvider::notice);
        page->_switchLoginMethod(LoginProvider::passwordMethod);
        page->setPhoneController(phone);
        page->setSecretController(QStringLiteral("first-secret"));
        page->login();
        QTRY_COMPARE_WITH_TIMEOUT(routes.size(), 1, waitMs);

        page = std::make_unique<LoginProvider>(&net);
        QSignalSpy refusals(page.get(), &LoginProvider::notice);
        page->_switchLoginMethod(LoginProvider::passwordMethod);
        page->setPhoneController(phone);
        page->setSecretController(QStringLiteral("a guess"));
        for (int i = 1; i <= 5; ++i) {
            page->login();
            QTRY_COMPARE_WITH_TIMEOUT(refusals.size(), i, waitMs);
        }
        QStringList told;
        for (const QVariantList& notice : std::as_const(refusals))
            told.append(notice[0].toString());
        QCOMPARE(told, (QStringList(4, QStringLiteral("Wrong phone number or password."))
                        << QStringLiteral("Too many wrong attempts for this number: it is locked for 1 min. Try again later.")));
        StorageService::setSecretWriter({});
    }

    // The code the service made stays on the page until its time has run out (whatever the page is
    // told meanwhile), and "Forgot password" opens the page's own reset form.
    void localCodeLastsItsTime() {
        LocalAccountService service(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        KorvanNet net(&service);
        LoginProvider page(&net);
        page.setPhoneController(phone);
        page._sendMsg();
        QTRY_VERIFY_WITH_TIMEOUT(!page.localCode().isEmpty(), waitMs);
        // A wrong code: refused, and the code stays.
        const QString code = page.localCode();
        page.setSecretController(code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000"));
        QSignalSpy notices(&page, &LoginProvider::notice);
        page.login();
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, waitMs);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("Wrong phone number or code."));
        QCOMPARE(page.localCode(), code);

        // A code the service says is valid for a second goes after that second.
        emit service.codeIssued(phone, QStringLiteral("424242"), 1);
        QCOMPARE(page.localCode(), QStringLiteral("424242"));
        QTRY_COMPARE_WITH_TIMEOUT(page.localCode(), QString(), waitMs);

        QSignalSpy reset(&page, &LoginProvider::resetRequested);
        QList<QUrl> opened;
        page.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
        page._forgetPwd();
        QCOMPARE(reset.size(), 1);
        QVERIFY(opened.isEmpty());
    }

    // Two copies of padbench each start a service of their own on the same data folder: both
    // listen, on different ports, and both log in.
    void twoServicesShareTheDataFolder() {
        LocalAccountService first(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        LocalAccountService second(QStringLiteral(ACCOUNT_SERVICE_PROGRAM), m_data->path());
        KorvanNet firstNet(&first);
        KorvanNet secondNet(&second);
        QSignalSpy firstCodes(&first, &LocalAccountService::codeIssued);
        QSignalSpy secondCodes(&second, &LocalAccountService::codeIssued);
        // Both start at once, so that they meet while the certificate is being made.
        Result a;
        Result b;
        firstNet.sendMsg(phone, this, KorvanNet::OutcomeResult([&a](const KorvanNet::Outcome& o) { a = {true, o}; }));
        secondNet.sendMsg(QStringLiteral("13900139000"), this,
                          KorvanNet::OutcomeResult([&b](const KorvanNet::Outcome& o) { b = {true, o}; }));
        QTRY_VERIFY_WITH_TIMEOUT(a.done && b.done, waitMs);
        QCOMPARE(a.outcome.value, QStringLiteral("ok"));
        QCOMPARE(b.outcome.value, QStringLiteral("ok"));
        QVERIFY(first.port() != second.port());
        QTRY_VERIFY_WITH_TIMEOUT(firstCodes.size() == 1 && secondCodes.size() == 1, waitMs);

        Result login;
        secondNet.loginAndRegisterWithCode(QStringLiteral("13900139000"), secondCodes[0][1].toString(), this,
                                           KorvanNet::OutcomeResult([&login](const KorvanNet::Outcome& o) {
                                               login = {true, o};
                                           }));
        QTRY_VERIFY_WITH_TIMEOUT(login.done, waitMs);
        QVERIFY(!login.outcome.value.isEmpty());
    }

    // A service that cannot start ends the request with the page's notice, which says why.
    void serviceThatCannotStart_data() {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("reason");
        QTest::newRow("port taken") << "port" << "cannot listen";
        QTest::newRow("data folder not writable") << "data" << "cannot create the folder";
        QTest::newRow("program missing") << "program" << "no-such-program";
    }
    void serviceThatCannotStart() {
        QFETCH(QString, case_);
        QFETCH(QString, reason);
        QTcpServer taken;
        QString program = QStringLiteral(ACCOUNT_SERVICE_PROGRAM);
        QString data = m_data->path();
        if (case_ == QLatin1String("port")) {
            QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        } else if (case_ == QLatin1String("data")) {
            // A folder below a plain file can never be made, whoever runs the test (root included).
            QFile blocker(m_data->filePath(QStringLiteral("file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            data = blocker.fileName() + QStringLiteral("/data");
        } else {
            program = m_data->filePath(QStringLiteral("no-such-program"));
        }
        LocalAccountService service(program, data);
        if (taken.isListening())
            service.setPort(taken.serverPort());
        KorvanNet net(&service);
        LoginProvider login(&net);
        QSignalSpy notices(&login, &LoginProvider::notice);
        login.setPhoneController(phone);
        login._sendMsg();
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, waitMs);
        const QString notice = notices[0][0].toString();
        QVERIFY2(notice.startsWith(QStringLiteral("The local account service could not start: ")), qPrintable(notice));
        QVERIFY2(notice.contains(reason), qPrintable(notice));
        QVERIFY(!service.isRunning());
        QVERIFY(login.countdown()->canSend());
    }

    // Nothing answers there: the request ends with "cannot reach" as soon as the system says so.
    // The client's own limits are an hour long, so the end cannot have come from them.
    void deadServiceIsTold_data() {
        QTest::addColumn<QString>("base");
        QTest::newRow("refused port") << QString();
        QTest::newRow("name that does not resolve") << QStringLiteral("https://padbench-no-such-host.invalid/");
    }
    void deadServiceIsTold() {
        QFETCH(QString, base);
        if (base.isEmpty()) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            base = QStringLiteral("https://127.0.0.1:%1/").arg(closed.serverPort());
        } // closed here: nothing listens on that port any more
        KorvanNet net(QUrl(base), {});
        net.setConnectTimeout(1h);
        net.setResponseTimeout(1h);
        LoginProvider login(&net);
        QSignalSpy notices(&login, &LoginProvider::notice);
        login.setPhoneController(phone);
        login.setSecretController(QStringLiteral("123456"));
        login.login();
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, waitMs);
        const QString notice = notices[0][0].toString();
        QVERIFY2(notice.startsWith(QStringLiteral("Cannot reach the account service: ")), qPrintable(notice));
        QVERIFY(!login.loginPending());

        Result sent = sendMsg(net, phone);
        QCOMPARE(sent.outcome.failure, KorvanNet::Failure::unreachable);
        QVERIFY(sent.outcome.value.startsWith(QStringLiteral("Request error: ")));
    }

private:
    Result sendMsg(KorvanNet& net, const QString& number) {
        Result result;
        net.sendMsg(number, this, KorvanNet::OutcomeResult([&result](const KorvanNet::Outcome& o) {
                        result = {true, o};
                    }));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.done, waitMs); }();
        return result;
    }

    std::unique_ptr<QTemporaryDir> m_data;
};

QTEST_GUILESS_MAIN(TestLocalAccountService)
#include "tst_local_account_service.moc"
