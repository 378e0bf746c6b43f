// The token store against a real Secret Service (see tests/support/with-keyring), with the
// preference store in a temporary directory.
#include "common/storage/storage_service.h"
#include "stdout_capture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

constexpr int waitMs = 30000;

template <typename T> struct Completion {
    bool done = false;
    T value{};
};

} // namespace

class TestStorageService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void savedTokenAndLoginTimeReadBack();
    void secondSaveReplacesThePair();
    void clearTokenEmptiesTheStore_data();
    void clearTokenEmptiesTheStore();
    void plainTokenMovesIntoTheSecretStore();
    void logoutTakesThePartsApart();
    void storedLoginTimeText_data();
    void storedLoginTimeText();
    void loginTimeFormat_data();
    void loginTimeFormat();

private:
    Completion<bool> save(const QString& token);
    Completion<std::optional<QString>> token();
    Completion<std::optional<QDateTime>> loginTime();
    Completion<bool> clear();
    [[nodiscard]] QByteArray preferenceFile() const;

    QTemporaryDir m_preferences;
};

Completion<bool> TestStorageService::save(const QString& token) {
    Completion<bool> result;
    StorageService::saveToken(token, this, [&result](bool saved) { result = {true, saved}; });
    (void)QTest::qWaitFor([&result] { return result.done; }, waitMs);
    return result;
}

Completion<std::optional<QString>> TestStorageService::token() {
    Completion<std::optional<QString>> result;
    StorageService::getToken(this, [&result](const std::optional<QString>& token) { result = {true, token}; });
    (void)QTest::qWaitFor([&result] { return result.done; }, waitMs);
    return result;
}

Completion<std::optional<QDateTime>> TestStorageService::loginTime() {
    Completion<std::optional<QDateTime>> result;
    StorageService::getLoginTime(this, [&result](const std::optional<QDateTime>& time) { result = {true, time}; });
    (void)QTest::qWaitFor([&result] { return result.done; }, waitMs);
    return result;
}

Completion<bool> TestStorageService::clear() {
    Completion<bool> result;
    StorageService::clearToken(this, [&result](bool cleared) { result = {true, cleared}; });
    (void)QTest::qWaitFor([&result] { return result.done; }, waitMs);
    return result;
}

QByteArray TestStorageService::preferenceFile() const {
    QFile file(QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestStorageService::initTestCase() {
    QVERIFY(m_preferences.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    QVERIFY(QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench")
                .fileName()
                .startsWith(m_preferences.path()));
}

void TestStorageService::init() {
    const auto cleared = clear();
    QVERIFY(cleared.done && cleared.value);
}

void TestStorageService::savedTokenAndLoginTimeReadBack() {
    const QString secret = QStringLiteral("tök€n-Ab12/+=.x");
    StdoutCapture console;
    const QDateTime before = QDateTime::currentDateTime();
    const auto saved = save(secret);
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(saved.done && saved.value);

    const auto read = token();
    QVERIFY(read.done);
    QCOMPARE(read.value.value_or("<none>"), secret);

    // Local wall-clock time, milliseconds always, no zone.
    const QString text =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").value("loginTime").toString();
    QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)").match(text).hasMatch(), qPrintable(text));
    const auto time = loginTime();
    QVERIFY(time.done && time.value && time.value->isValid());
    QCOMPARE(StorageService::formatLoginTime(*time.value), text);
    QVERIFY(*time.value >= before);
    QVERIFY(*time.value <= after);

    QVERIFY(!preferenceFile().contains(secret.toUtf8()));
    QVERIFY(!console.text().contains(secret));
}

void TestStorageService::secondSaveReplacesThePair() {
    QVERIFY(save(QStringLiteral("first")).value);
    const auto first = loginTime();
    QVERIFY(first.done && first.value);
    QVERIFY(QTest::qWaitFor([&first] { return QDateTime::currentDateTime() > *first.value; }, waitMs));

    QVERIFY(save(QStringLiteral("second")).value);
    QCOMPARE(token().value.value_or("<none>"), QStringLiteral("second"));
    const auto second = loginTime();
    QVERIFY(second.done && second.value);
    QVERIFY(*second.value > *first.value);
}

void TestStorageService::clearTokenEmptiesTheStore_data() {
    QTest::addColumn<QString>("savedToken");
    QTest::addColumn<QString>("plainToken"); // left by an older version in the preference store

    QTest::newRow("empty store") << QString() << QString();
    QTest::newRow("saved login") << QStringLiteral("saved-1") << QString();
    // Were the plain token left behind, the next start would move it into the secret store and,
    // with no loginTime any more, keep it valid for ever.
    QTest::newRow("plain token of an older version") << QString() << QStringLiteral("plain-1");
}

void TestStorageService::clearTokenEmptiesTheStore() {
    QFETCH(QString, savedToken);
    QFETCH(QString, plainToken);
    if (!savedToken.isEmpty()) {
        QVERIFY(save(savedToken).value);
    }
    if (!plainToken.isEmpty()) {
        QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
        legacy.setValue("token", plainToken);
        legacy.setValue("loginTime", "2020-01-01T00:00:00.000");
    }

    const auto cleared = clear();
    QVERIFY(cleared.done && cleared.value);
    const auto read = token();
    QVERIFY(read.done);
    QVERIFY(!read.value);
    const auto time = loginTime();
    QVERIFY(time.done);
    QVERIFY(!time.value);
}

void TestStorageService::plainTokenMovesIntoTheSecretStore() {
    const QString plain = QStringLiteral("plain-token-9f8e");
    {
        QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
        legacy.setValue("token", plain);
    }
    StdoutCapture console;

    QCOMPARE(token().value.value_or("<none>"), plain);
    QVERIFY(!preferenceFile().contains(plain.toUtf8()));
    QVERIFY(!QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").contains("token"));
    // Now it comes from the secret store.
    QCOMPARE(token().value.value_or("<none>"), plain);
    QVERIFY(!console.text().contains(plain));
}

// A logout forgets the login time and the phone digits first (at once, in the preference store),
// then removes the token; clearToken takes the digits with the login time as well.
void TestStorageService::logoutTakesThePartsApart() {
    QVERIFY(save(QStringLiteral("logout-token")).value);
    QVERIFY(StorageService::setAccountPhone(QStringLiteral("8000")));
    QCOMPARE(StorageService::accountPhone(), QStringLiteral("8000"));

    QVERIFY(StorageService::forgetLogin());
    QVERIFY(!loginTime().value);
    QCOMPARE(StorageService::accountPhone(), QString());
    QCOMPARE(token().value.value_or("<none>"), QStringLiteral("logout-token"));

    std::optional<StorageService::RemoveOutcome> removed;
    StorageService::removeToken(this, [&removed](const StorageService::RemoveOutcome& r) { removed = r; });
    QTRY_VERIFY_WITH_TIMEOUT(removed.has_value(), waitMs);
    QVERIFY(removed->removed);
    QVERIFY(!token().value);

    QVERIFY(save(QStringLiteral("second")).value);
    QVERIFY(StorageService::setAccountPhone(QStringLiteral("1234")));
    QVERIFY(clear().value);
    QCOMPARE(StorageService::accountPhone(), QString());
}

void TestStorageService::storedLoginTimeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: the text is not a date-time

    const QDate day(2025, 3, 7);
    QTest::newRow("milliseconds") << "2025-03-07T09:15:42.120" << QDateTime(day, QTime(9, 15, 42, 120));
    QTest::newRow("microseconds") << "2025-03-07T09:15:42.120045" << QDateTime(day, QTime(9, 15, 42, 120));
    QTest::newRow("whole seconds") << "2025-03-07T09:15:42" << QDateTime(day, QTime(9, 15, 42));
    QTest::newRow("UTC") << "2025-03-07T09:15:42.120Z" << QDateTime(day, QTime(9, 15, 42, 120), Qt::UTC);
    QTest::newRow("offset") << "2025-03-07T09:15:42.120+08:00"
                            << QDateTime(day, QTime(9, 15, 42, 120), Qt::OffsetFromUTC, 8 * 3600);
    QTest::newRow("six-digit year") << "+012345-01-02T03:04:05.006" << QDateTime(QDate(12345, 1, 2), QTime(3, 4, 5, 6));
    QTest::newRow("words") << "yesterday" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("no such day") << "2025-02-30T09:15:42.120" << QDateTime();
    QTest::newRow("no such hour") << "2025-03-07T25:15:42.120" << QDateTime();
    QTest::newRow("trailing text") << "2025-03-07T09:15:42.120 and more" << QDateTime();
}

void TestStorageService::storedLoginTimeText() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").setValue("loginTime", text);

    const auto time = loginTime();
    QVERIFY(time.done);
    QVERIFY(time.value.has_value());
    QCOMPARE(time.value->isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(time.value->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }
}

void TestStorageService::loginTimeFormat_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");

    QTest::newRow("ordinary") << QDateTime(QDate(2025, 3, 7), QTime(9, 15, 42, 120)) << "2025-03-07T09:15:42.120";
    QTest::newRow("whole second") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)) << "2025-12-31T23:59:59.000";
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << "0001-01-01T00:00:00.000";
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << "+010000-01-01T00:00:00.000";
    // QDate's year -1 is 1 BC, year 0 in ISO 8601.
    QTest::newRow("1 BC") << QDateTime(QDate(-1, 6, 1), QTime(12, 0)) << "0000-06-01T12:00:00.000";
    QTest::newRow("2 BC") << QDateTime(QDate(-2, 6, 1), QTime(12, 0)) << "-000001-06-01T12:00:00.000";
}

void TestStorageService::loginTimeFormat() {
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(StorageService::formatLoginTime(time), text);
    QCOMPARE(StorageService::parseLoginTime(text), time);
}

QTEST_GUILESS_MAIN(TestStorageService)
#include "tst_storage_service.moc"
