#include "common/login_gate.h"
#include "common/storage/storage_service.h"
#include "stdout_capture.h"

#include <QSettings>
#include <QTest>

#include <optional>

namespace {

constexpr qint64 hourMs = qint64(60) * 60 * 1000;
constexpr qint64 dayMs = 24 * hourMs;
const QString secret = QStringLiteral("tok-5f1e9a-secret");

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
}

} // namespace

class TestLoginGate : public QObject {
    Q_OBJECT

    // Runs the gate with a fixed "now" and returns needsLogin and the console lines it wrote; the
    // token it hands on goes to `token`.
    static std::pair<bool, QString> runGate(const QDateTime& now, QString* token = nullptr) {
        StdoutCapture capture;
        std::optional<LoginGate::Decision> decided;
        QObject context;
        LoginGate::run(
            &context, [&](LoginGate::Decision decision) { decided = decision; }, [now] { return now; });
        if (!QTest::qWaitFor([&] { return decided.has_value(); }, 20000))
            return {false, QStringLiteral("<gate never finished>")};
        if (token)
            *token = decided->token;
        return {decided->needsLogin, capture.text()};
    }

    static void waitFor(const std::function<void(QObject*, std::function<void()>)>& operation) {
        bool done = false;
        QObject context;
        operation(&context, [&done] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 20000));
    }

    static std::optional<QString> storedToken() {
        std::optional<QString> token;
        QObject context;
        bool done = false;
        StorageService::getToken(&context, [&](const std::optional<QString>& t) {
            token = t;
            done = true;
        });
        (void)QTest::qWaitFor([&] { return done; }, 20000);
        return token;
    }

private slots:
    void init() {
        waitFor([](QObject* context, auto done) { StorageService::clearToken(context, [done](bool) { done(); }); });
    }

    void gate_data() {
        QTest::addColumn<bool>("token");
        QTest::addColumn<QVariant>("loginAge"); // ms before now; a string is stored as it is; null: none
        QTest::addColumn<bool>("needsLogin");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("tokenAfter");
        QTest::addColumn<bool>("timeAfter");

        const QString none;
        const QString noToken = QStringLiteral("No token found.");
        const QString expired = QStringLiteral("Token expired, please log in again.");
        QTest::newRow("empty store") << false << QVariant() << true << noToken << false << false;
        QTest::newRow("30 d 23 h") << true << QVariant(30 * dayMs + 23 * hourMs) << false << none << true << true;
        QTest::newRow("1 ms short of 31 d") << true << QVariant(31 * dayMs - 1) << false << none << true << true;
        QTest::newRow("exactly 31 x 24 h") << true << QVariant(31 * dayMs) << true << expired << false << false;
        QTest::newRow("400 d") << true << QVariant(400 * dayMs) << true << expired << false << false;
        // A clock set back a little (or another time zone) keeps the login; beyond a day it is none.
        const QString ahead = QStringLiteral("The stored login time lies ahead of the clock, please log in again.");
        QTest::newRow("exactly a day ahead") << true << QVariant(-dayMs) << false << none << true << true;
        QTest::newRow("a day and 1 ms ahead") << true << QVariant(-dayMs - 1) << true << ahead << false << false;
        QTest::newRow("40 d ahead") << true << QVariant(-40 * dayMs) << true << ahead << false << false;
        QTest::newRow("time without token") << false << QVariant(dayMs) << true << noToken << false << true;
        QTest::newRow("token without time") << true << QVariant() << true
                                            << QStringLiteral("No login time found, please log in again.") << false
                                            << false;
        QTest::newRow("unreadable time") << true << QVariant(QStringLiteral("last tuesday")) << true << expired << false
                                         << false;
    }

    void gate() {
        QFETCH(bool, token);
        QFETCH(QVariant, loginAge);
        QFETCH(bool, needsLogin);
        QFETCH(QString, line);
        QFETCH(bool, tokenAfter);
        QFETCH(bool, timeAfter);

        if (token)
            waitFor([](QObject* context, auto done) {
                StorageService::saveToken(secret, context, [done](bool) { done(); });
            });
        // The stored login time to the millisecond, as the store keeps it.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
        if (loginAge.isNull())
            preferences().remove("loginTime");
        else if (loginAge.typeId() == QMetaType::QString)
            preferences().setValue("loginTime", loginAge.toString());
        else
            preferences().setValue("loginTime", StorageService::formatLoginTime(now.addMSecs(-loginAge.toLongLong())));

        QString handedOn;
        const auto [needs, output] = runGate(now, &handedOn);
        QCOMPARE(needs, needsLogin);
        // A valid login hands its token on for the account's requests, and only then.
        QCOMPARE(handedOn, needsLogin ? QString() : secret);
        // The gate's own line comes last (the store may have said why it could not read a value).
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.isEmpty() ? QString() : lines.constLast(), line);
        QVERIFY(!output.contains(secret));
        QCOMPARE(storedToken().has_value(), tokenAfter);
        QCOMPARE(preferences().contains("loginTime"), timeAfter);

        // The start after a login that was none finds nothing stored.
        if (!tokenAfter && token) {
            const auto [again, secondOutput] = runGate(now);
            QVERIFY(again);
            QCOMPARE(secondOutput.trimmed(), QStringLiteral("No token found."));
        }
    }

    void wholeDays_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("days");
        QTest::newRow("just under a day") << dayMs - 1 << qint64(0);
        QTest::newRow("one day") << dayMs << qint64(1);
        QTest::newRow("future, under a day") << -(dayMs - 1) << qint64(0);
        QTest::newRow("future, 40 days") << -40 * dayMs << qint64(-40);
    }

    void wholeDays() {
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, days);
        const QDateTime login(QDate(2025, 3, 7), QTime(9, 15, 42, 120));
        QCOMPARE(LoginGate::elapsedWholeDays(login, login.addMSecs(elapsedMs)), days);
    }
};

QTEST_GUILESS_MAIN(TestLoginGate)
#include "tst_login_gate.moc"
