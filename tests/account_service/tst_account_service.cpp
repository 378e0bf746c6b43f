// The local account service's answers, asked directly (no network) on a clock of the test's own:
// wrong passwords and codes lock a number for a growing time, guesses being checked count against
// the limit, the hashing leaves the service free, passwords are set, changed and reset, and
// sessions outlive the service but not a reset or a logout.
#include "account_service.h"
#include "account_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString phone = QStringLiteral("13800138000");
const QString otherPhone = QStringLiteral("13900139000");
// Few rounds: the rules are the subject here, not the cost of a guess.
constexpr int testIterations = 1000;

struct Answer {
    int status = 0;
    QJsonObject body;
    QByteArray retryAfter;
};

} // namespace

class TestAccountService : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<AccountService> m_service;
    QDateTime m_now;
    QHash<QString, QString> m_codes; // the latest code of each number

    void startService() {
        m_service.reset();
        m_store = std::make_unique<AccountStore>(m_dir.filePath(QStringLiteral("accounts.json")), testIterations);
        QString error;
        QVERIFY2(m_store->load(&error), qPrintable(error));
        m_service = std::make_unique<AccountService>(*m_store);
        m_service->setClock([this] { return m_now; });
        m_service->setCodeSink([this](const QString& number, const QString& code, int) { m_codes[number] = code; });
    }

    // Sends the request and returns at once; the answer lands in `answer` (now or later).
    void send(const QByteArray& method, const QString& path, const QJsonObject& body, const QByteArray& token,
              std::shared_ptr<std::optional<Answer>> answer) {
        HttpRequest request;
        request.method = method;
        request.path = path;
        request.body = QJsonDocument(body).toJson();
        if (!token.isEmpty())
            request.headers.insert("token", token);
        m_service->handle(request, [answer](const HttpResponse& response) {
            Answer a{response.status, QJsonDocument::fromJson(response.body).object(), {}};
            for (const auto& [name, value] : response.headers)
                if (name == "Retry-After")
                    a.retryAfter = value;
            *answer = a;
        });
    }
    Answer ask(const QByteArray& method, const QString& path, const QJsonObject& body = {},
               const QByteArray& token = {}) {
        auto answer = std::make_shared<std::optional<Answer>>();
        send(method, path, body, token, answer);
        if (!QTest::qWaitFor([&] { return answer->has_value(); }, 30000))
            return {};
        return **answer;
    }
    Answer passwordLogin(const QString& number, const QString& password) {
        return ask("POST", QStringLiteral("v1/user/login"), {{"account", number}, {"password", password}});
    }
    Answer codeLogin(const QString& number, const QString& code) {
        return ask("POST", QStringLiteral("v1/user/loginAndRegisterByPhone"), {{"phone", number}, {"code", code}});
    }
    QString newCode(const QString& number) {
        m_now = m_now.addSecs(AccountService::resendSeconds);
        const Answer sent = ask("POST", QStringLiteral("v1/sms/send"), {{"phone", number}});
        return sent.status == 200 ? m_codes.value(number) : QString();
    }
    QByteArray tokenOf(const Answer& login) {
        return login.body.value("data").toObject().value("token").toString().toLatin1();
    }
    QByteArray logInWithNewCode(const QString& number) { return tokenOf(codeLogin(number, newCode(number))); }
    Answer setPassword(const QByteArray& token, const QString& current, const QString& password) {
        return ask("POST", QStringLiteral("v1/user/setPassword"),
                   {{"currentPassword", current}, {"password", password}}, token);
    }
    // A code that is not the number's.
    QString wrongCode(const QString& number) const {
        return m_codes.value(number) == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("accounts.json")));
        m_now = QDateTime(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC);
        m_codes.clear();
        startService();
        QString error;
        QVERIFY(m_store->setPassword(phone, QStringLiteral("right-pass"), &error));
        QVERIFY(m_store->setPassword(otherPhone, QStringLiteral("other-pass"), &error));
    }

    // Four wrong passwords are told as wrong; the fifth locks the number for a minute, during which
    // even the right password is refused; another number is not touched. Once the minute is over
    // the right password works and the count starts again.
    void fiveWrongPasswordsLockTheNumber() {
        for (int i = 0; i < AccountService::maxFailures - 1; ++i)
            QCOMPARE(passwordLogin(phone, QStringLiteral("guess-%1").arg(i)).status, 401);
        const Answer locked = passwordLogin(phone, QStringLiteral("guess-4"));
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.retryAfter, QByteArray("60"));
        QCOMPARE(locked.body.value("retryAfter").toInt(), 60);
        QCOMPARE(passwordLogin(phone, QStringLiteral("right-pass")).status, 429);
        QCOMPARE(passwordLogin(otherPhone, QStringLiteral("other-pass")).status, 200);

        m_now = m_now.addSecs(30);
        QCOMPARE(passwordLogin(phone, QStringLiteral("right-pass")).retryAfter, QByteArray("30"));
        m_now = m_now.addSecs(30);
        QCOMPARE(passwordLogin(phone, QStringLiteral("right-pass")).status, 200);
        for (int i = 0; i < AccountService::maxFailures - 1; ++i)
            QCOMPARE(passwordLogin(phone, QStringLiteral("again-%1").arg(i)).status, 401);
    }

    // Each lock of a number lasts twice the one before, up to an hour; a right password ends that.
    void locksGrow() {
        const QList<int> expected{60, 120, 240, 480, 960, 1920, 3600, 3600};
        QList<int> locks;
        for (qsizetype round = 0; round < expected.size(); ++round) {
            Answer last;
            for (int i = 0; i < AccountService::maxFailures; ++i)
                last = passwordLogin(phone, QStringLiteral("guess"));
            locks.append(last.retryAfter.toInt());
            m_now = m_now.addSecs(last.retryAfter.toInt());
        }
        QCOMPARE(locks, expected);

        QCOMPARE(passwordLogin(phone, QStringLiteral("right-pass")).status, 200);
        Answer last;
        for (int i = 0; i < AccountService::maxFailures; ++i)
            last = passwordLogin(phone, QStringLiteral("guess"));
        QCOMPARE(last.retryAfter, QByteArray("60"));
    }

    // A wrong code does not use the code up: the right one still logs in. Five wrong codes lock the
    // number like passwords do, for codes and passwords alike.
    void wrongCodesKeepTheCodeAndLock() {
        const QString code = newCode(phone);
        QVERIFY(!code.isEmpty());
        QCOMPARE(codeLogin(phone, wrongCode(phone)).status, 401);
        QCOMPARE(codeLogin(phone, code).status, 200);
        // Used up now.
        QCOMPARE(codeLogin(phone, code).status, 401);

        const QString second = newCode(phone);
        for (int i = 0; i < AccountService::maxFailures - 1; ++i)
            QCOMPARE(codeLogin(phone, wrongCode(phone)).status, 401);
        QCOMPARE(codeLogin(phone, wrongCode(phone)).status, 429);
        QCOMPARE(codeLogin(phone, second).status, 429);
        QCOMPARE(passwordLogin(phone, QStringLiteral("right-pass")).status, 429);
        m_now = m_now.addSecs(AccountService::firstLockSeconds);
        // The code outlived the lock.
        QCOMPARE(codeLogin(phone, second).status, 200);
    }

    // Eight wrong passwords sent at once: only as many are checked as the limit allows, the others
    // are refused at once; the fifth checked one locks the number.
    void guessesUnderWayCountAgainstTheLimit() {
        QList<std::shared_ptr<std::optional<Answer>>> answers;
        for (int i = 0; i < 8; ++i) {
            answers.append(std::make_shared<std::optional<Answer>>());
            send("POST", QStringLiteral("v1/user/login"), {{"account", phone}, {"password", "guess"}}, {},
                 answers.last());
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->has_value(); }); },
            30000));
        QMap<QByteArray, int> byRetry; // "" for a 401
        for (const auto& answer : answers)
            ++byRetry[(*answer)->status == 401 ? QByteArray() : (*answer)->retryAfter];
        QCOMPARE(byRetry, (QMap<QByteArray, int>{{QByteArray(), 4}, {"1", 3}, {"60", 1}}));
    }

    // A password being checked does not hold up the service: a code request sent after it is
    // answered first, before the check has come back.
    void hashingLeavesTheServiceFree() {
        auto login = std::make_shared<std::optional<Answer>>();
        send("POST", QStringLiteral("v1/user/login"), {{"account", phone}, {"password", "right-pass"}}, {}, login);
        QVERIFY(!login->has_value());
        auto sent = std::make_shared<std::optional<Answer>>();
        send("POST", QStringLiteral("v1/sms/send"), {{"phone", otherPhone}}, {}, sent);
        QVERIFY(sent->has_value());
        QCOMPARE((*sent)->status, 200);
        QVERIFY(!login->has_value());
        QTRY_VERIFY(login->has_value());
        QCOMPARE((*login)->status, 200);
    }

    // A new number logs in with a code and sets its first password with its session alone; changing
    // it takes the current one (a wrong one counts as a wrong guess); a reset with a code ends every
    // session of the number.
    void passwordSetChangedAndReset() {
        const QString fresh = QStringLiteral("13700137000");
        const QByteArray token = logInWithNewCode(fresh);
        QVERIFY(!token.isEmpty());
        const auto account = [&](const QByteArray& t) { return ask("GET", QStringLiteral("v1/user/account"), {}, t); };
        QCOMPARE(account(token).body.value("data").toObject(),
                 (QJsonObject{{"phoneTail", "7000"}, {"hasPassword", false}}));
        QCOMPARE(passwordLogin(fresh, QString()).status, 401);

        QCOMPARE(setPassword(token, QString(), QStringLiteral("short")).status, 400);
        QCOMPARE(setPassword("not-a-session", QString(), QStringLiteral("first-pass")).status, 401);
        QCOMPARE(setPassword(token, QString(), QStringLiteral("first-pass")).status, 200);
        QCOMPARE(account(token).body.value("data").toObject().value("hasPassword"), QJsonValue(true));
        QCOMPARE(passwordLogin(fresh, QStringLiteral("first-pass")).status, 200);

        QCOMPARE(setPassword(token, QString(), QStringLiteral("second-pass")).status, 403);
        QCOMPARE(setPassword(token, QStringLiteral("wrong"), QStringLiteral("second-pass")).status, 403);
        QCOMPARE(setPassword(token, QStringLiteral("first-pass"), QStringLiteral("second-pass")).status, 200);
        QCOMPARE(passwordLogin(fresh, QStringLiteral("first-pass")).status, 401);
        QCOMPARE(passwordLogin(fresh, QStringLiteral("second-pass")).status, 200);

        const QByteArray passwordSession = tokenOf(passwordLogin(fresh, QStringLiteral("second-pass")));
        const auto reset = [&](const QString& code, const QString& password) {
            return ask("POST", QStringLiteral("v1/user/resetPassword"),
                       {{"phone", fresh}, {"code", code}, {"password", password}});
        };
        const QString code = newCode(fresh);
        // A password too short does not use the code up.
        QCOMPARE(reset(code, QStringLiteral("short")).status, 400);
        QCOMPARE(reset(wrongCode(fresh), QStringLiteral("third-pass")).status, 401);
        QCOMPARE(reset(code, QStringLiteral("third-pass")).status, 200);
        QCOMPARE(reset(code, QStringLiteral("fourth-pass")).status, 401);
        QCOMPARE(passwordLogin(fresh, QStringLiteral("second-pass")).status, 401);
        QCOMPARE(passwordLogin(fresh, QStringLiteral("third-pass")).status, 200);
        for (const QByteArray& ended : {token, passwordSession})
            QCOMPARE(ask("GET", QStringLiteral("v1/user/getUserinfo"), {}, ended).status, 401);
    }

    // A session is kept in the data folder, as a hash only: a new service on the same folder knows
    // it, until it is logged out or 32 days have passed.
    void sessionsOutliveTheService() {
        const QByteArray token = logInWithNewCode(phone);
        const QByteArray other = logInWithNewCode(otherPhone);
        QVERIFY(!token.isEmpty() && !other.isEmpty());
        QFile file(m_dir.filePath(QStringLiteral("accounts.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(token));

        startService();
        QCOMPARE(ask("GET", QStringLiteral("v1/user/getUserinfo"), {}, token).status, 200);
        QCOMPARE(ask("POST", QStringLiteral("v1/user/logout"), {}, token).status, 200);
        QCOMPARE(ask("GET", QStringLiteral("v1/user/getUserinfo"), {}, token).status, 401);
        QCOMPARE(ask("GET", QStringLiteral("v1/user/getUserinfo"), {}, other).status, 200);

        m_now = m_now.addDays(AccountStore::sessionDays);
        QCOMPARE(ask("GET", QStringLiteral("v1/user/getUserinfo"), {}, other).status, 401);
    }
};

QTEST_GUILESS_MAIN(TestAccountService)
#include "tst_account_service.moc"
