// The token store in a session without any Secret Service: every operation must still complete,
// say why on the console, and never fall back to keeping the token in plain text.
#include "common/storage/storage_service.h"
#include "stdout_capture.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

constexpr int waitMs = 30000;

// Whether any file below these folders holds the text.
bool anyFileContains(const QStringList& roots, const QString& text) {
    for (const QString& root : roots) {
        if (root.isEmpty()) {
            continue;
        }
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
                return true;
            }
        }
    }
    return false;
}

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
}

} // namespace

class TestStorageUnavailable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyOperationCompletesWithADiagnostic();
    void plainTokenStaysUntilItCanBeMoved();

private:
    QTemporaryDir m_preferences;
};

void TestStorageUnavailable::initTestCase() {
    QVERIFY(m_preferences.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestStorageUnavailable::everyOperationCompletesWithADiagnostic() {
    const QString secret = QStringLiteral("secret-token-5d1c");
    StdoutCapture console;

    std::optional<bool> saved;
    StorageService::saveToken(secret, this, [&saved](bool ok) { saved = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(saved.has_value(), waitMs);
    QCOMPARE(*saved, false);

    bool tokenRead = false;
    std::optional<QString> token;
    StorageService::getToken(this, [&](const std::optional<QString>& value) {
        tokenRead = true;
        token = value;
    });
    QTRY_VERIFY_WITH_TIMEOUT(tokenRead, waitMs);
    QVERIFY(!token);

    // The login time belongs to a stored token: without one it is not written either.
    bool timeRead = false;
    std::optional<QDateTime> time;
    StorageService::getLoginTime(this, [&](const std::optional<QDateTime>& value) {
        timeRead = true;
        time = value;
    });
    QTRY_VERIFY_WITH_TIMEOUT(timeRead, waitMs);
    QVERIFY(!time);

    std::optional<bool> cleared;
    StorageService::clearToken(this, [&cleared](bool ok) { cleared = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(cleared.has_value(), waitMs);
    QCOMPARE(*cleared, false);

    const QString output = console.text();
    QVERIFY2(output.contains("Secret store unavailable, the token was not saved: "), qPrintable(output));
    QVERIFY2(output.contains("Secret store unavailable, the token was not read: "), qPrintable(output));
    QVERIFY2(output.contains("Secret store unavailable, the token was not removed: "), qPrintable(output));
    QVERIFY(!output.contains(secret));

    // No plain-text copy anywhere: not in the preference store, not in a fallback file of the
    // keychain library (HOME and the XDG folders are private to this run, see with-keyring).
    QVERIFY(!anyFileContains({m_preferences.path(), QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                              qEnvironmentVariable("XDG_DATA_HOME")},
                             secret));
}

void TestStorageUnavailable::plainTokenStaysUntilItCanBeMoved() {
    const QString plain = QStringLiteral("plain-token-77aa");
    const QString storedTime = QStringLiteral("2020-01-01T00:00:00.000");
    {
        QSettings legacy = preferences();
        legacy.setValue("token", plain);
        legacy.setValue("loginTime", storedTime);
    }
    StdoutCapture console;

    // Not handed out while it cannot be moved, and not thrown away either.
    bool tokenRead = false;
    std::optional<QString> token;
    StorageService::getToken(this, [&](const std::optional<QString>& value) {
        tokenRead = true;
        token = value;
    });
    QTRY_VERIFY_WITH_TIMEOUT(tokenRead, waitMs);
    QVERIFY(!token);
    QCOMPARE(preferences().value("token").toString(), plain);

    // An expired login cleared while the secret store is away: the plain token goes, but the
    // login time stays so that the next start still finds the login expired.
    std::optional<bool> cleared;
    StorageService::clearToken(this, [&cleared](bool ok) { cleared = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(cleared.has_value(), waitMs);
    QCOMPARE(*cleared, false);
    QVERIFY(!preferences().contains("token"));
    QCOMPARE(preferences().value("loginTime").toString(), storedTime);

    QVERIFY(!console.text().contains(plain));
}

QTEST_GUILESS_MAIN(TestStorageUnavailable)
#include "tst_storage_unavailable.moc"
