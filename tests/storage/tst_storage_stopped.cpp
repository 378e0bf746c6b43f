// The token store with a keyring that stops answering (its daemon stopped, as a hung one would be):
// every operation still ends, within the time limit, says so, and leaves the preference store as a
// failed store would.
#include "common/storage/storage_service.h"
#include "stdout_capture.h"
#include "stopped_process.h"

#include <QSettings>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr int waitMs = 30000;

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench");
}

} // namespace

class TestStorageStopped : public QObject {
    Q_OBJECT

private slots:
    void everyOperationEndsInTime() {
        QTRY_VERIFY_WITH_TIMEOUT(secretServicePid() > 0, waitMs);
        std::optional<bool> saved;
        StorageService::saveToken(QStringLiteral("tok-before-the-stop"), this, [&saved](bool ok) { saved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(saved.has_value(), waitMs);
        QVERIFY(*saved);
        const QString storedTime = preferences().value("loginTime").toString();
        QVERIFY(!storedTime.isEmpty());

        StorageService::setSecretTimeout(500ms);
        StoppedProcess keyring(secretServicePid());
        QVERIFY(keyring.stopped());
        StdoutCapture console;

        std::optional<StorageService::TokenLookup> found;
        StorageService::lookUpToken(this, [&found](const StorageService::TokenLookup& f) { found = f; });
        QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), waitMs);
        QVERIFY(!found->token);
        QVERIFY(found->secretStoreFailed);
        QVERIFY(found->timedOut);

        // An expired login that cannot be removed keeps its login time, to be found expired again.
        std::optional<bool> cleared;
        StorageService::clearToken(this, [&cleared](bool ok) { cleared = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(cleared.has_value(), waitMs);
        QVERIFY(!*cleared);
        QCOMPARE(preferences().value("loginTime").toString(), storedTime);

        std::optional<StorageService::RemoveOutcome> removed;
        StorageService::removeToken(this, [&removed](const StorageService::RemoveOutcome& r) { removed = r; });
        QTRY_VERIFY_WITH_TIMEOUT(removed.has_value(), waitMs);
        QVERIFY(!removed->removed);
        QVERIFY(removed->timedOut);

        std::optional<StorageService::SaveOutcome> second;
        StorageService::saveToken(QStringLiteral("tok-during-the-stop"), this, 500ms,
                                  [&second](const StorageService::SaveOutcome& s) { second = s; });
        QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), waitMs);
        QVERIFY(second->timedOut);
        QCOMPARE(preferences().value("loginTime").toString(), storedTime);

        const QString output = console.text();
        for (const char* what : {"read", "removed", "saved"})
            QVERIFY2(
                output.contains(QStringLiteral("The secret store did not answer within 0.5 s; the token was not %1")
                                    .arg(QLatin1String(what))),
                qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestStorageStopped)
#include "tst_storage_stopped.moc"
