// The token store with a preference file that cannot be trusted: garbage in place of the INI text,
// and a file the user may read but not write. A real Secret Service holds the token (see
// tests/support/with-keyring).
#include "common/login_gate.h"
#include "common/storage/storage_service.h"
#include "stdout_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr int waitMs = 30000;

// Makes a file read-only for this process: its mode, and for root (who ignores the mode) the
// file system's immutable flag. False when neither works here.
bool setReadOnly(const QString& path, bool readOnly) {
    QFile::setPermissions(path, readOnly ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
                (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    }
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0 || !readOnly;
}

} // namespace

class TestStorageDamaged : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void garbageFileIsRewritten_data();
    void garbageFileIsRewritten();
    void readOnlyFileIsReportedTruthfully();

private:
    std::optional<bool> save(const QString& token);
    std::optional<bool> clear();
    // Nothing when the store did not answer; otherwise what getLoginTime yielded.
    std::optional<std::optional<QDateTime>> loginTime();
    void writeFile(const QByteArray& content);
    [[nodiscard]] QByteArray fileContent() const;

    QTemporaryDir m_preferences;
    QString m_file;
};

std::optional<bool> TestStorageDamaged::save(const QString& token) {
    std::optional<bool> result;
    StorageService::saveToken(token, this, [&result](bool saved) { result = saved; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result;
}

std::optional<bool> TestStorageDamaged::clear() {
    std::optional<bool> result;
    StorageService::clearToken(this, [&result](bool cleared) { result = cleared; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result;
}

std::optional<std::optional<QDateTime>> TestStorageDamaged::loginTime() {
    std::optional<std::optional<QDateTime>> result;
    StorageService::getLoginTime(this, [&result](const std::optional<QDateTime>& time) { result = time; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, waitMs);
    return result;
}

void TestStorageDamaged::writeFile(const QByteArray& content) {
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray TestStorageDamaged::fileContent() const {
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestStorageDamaged::initTestCase() {
    QVERIFY(m_preferences.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    m_file = QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").fileName();
    QVERIFY(m_file.startsWith(m_preferences.path()));
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
}

void TestStorageDamaged::cleanup() {
    setReadOnly(m_file, false);
    QFile::remove(m_file);
}

void TestStorageDamaged::garbageFileIsRewritten_data() {
    QTest::addColumn<QByteArray>("garbage");
    QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[\x01\x02", 22);
    QTest::newRow("unterminated section") << QByteArray("[General\nloginTime=2020-01-01T00:00:00.000\n");
    // A login time among lines that are no INI text at all is not trusted either.
    QTest::newRow("valid time among junk")
        << QByteArray("this is not a settings file\nloginTime=2099-01-01T00:00:00.000\n{\"json\": true}\n");
}

void TestStorageDamaged::garbageFileIsRewritten() {
    QFETCH(QByteArray, garbage);
    writeFile(garbage);
    StdoutCapture console;

    // The login time cannot be read: the gate sends the user to the login page.
    const auto time = loginTime();
    QVERIFY(time && *time);
    QVERIFY(!(*time)->isValid());
    std::optional<bool> needsLogin;
    LoginGate::run(this, [&needsLogin](LoginGate::Decision decision) { needsLogin = decision.needsLogin; });
    QVERIFY(QTest::qWaitFor([&needsLogin] { return needsLogin.has_value(); }, waitMs));
    QCOMPARE(*needsLogin, true);
    QVERIFY2(console.text().contains("The preference store could not be read: " + m_file), qPrintable(console.text()));

    // A login rewrites the file, and says so.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(save("tok-after-garbage"), true);
    QSettings reread(m_file, QSettings::IniFormat);
    const QDateTime stored = StorageService::parseLoginTime(reread.value("loginTime").toString());
    QCOMPARE(reread.status(), QSettings::NoError);
    QVERIFY2(stored >= before && stored <= QDateTime::currentDateTime(), qPrintable(fileContent()));
    QCOMPARE(loginTime().value_or(std::nullopt), std::optional<QDateTime>(stored));

    // Later writes report their own outcome.
    QCOMPARE(clear(), true);
    QVERIFY(!fileContent().contains("loginTime"));
    const auto cleared = loginTime();
    QVERIFY(cleared && !*cleared);
}

void TestStorageDamaged::readOnlyFileIsReportedTruthfully() {
    const QByteArray content = "[General]\nloginTime=2025-01-02T03:04:05.006\n";
    writeFile(content);
    if (!setReadOnly(m_file, true))
        QSKIP("no way to make a file read-only for this user here");
    const QDateTime storedTime = StorageService::parseLoginTime("2025-01-02T03:04:05.006");

    // Reading works.
    QCOMPARE(loginTime().value_or(std::nullopt), std::optional<QDateTime>(storedTime));

    // Writes fail and say so; the file stays as it was.
    StdoutCapture console;
    QCOMPARE(save("tok-read-only"), false);
    QCOMPARE(clear(), false);
    QCOMPARE(fileContent(), content);
    QVERIFY(console.text().contains("The preference store could not be written: " + m_file));

    // Writable again: the next writes succeed and say so, whatever failed before.
    QVERIFY(setReadOnly(m_file, false));
    QCOMPARE(save("tok-writable"), true);
    const QDateTime saved =
        StorageService::parseLoginTime(QSettings(m_file, QSettings::IniFormat).value("loginTime").toString());
    QVERIFY2(saved.isValid() && saved != storedTime, qPrintable(fileContent()));
    QCOMPARE(clear(), true);
    QVERIFY(!fileContent().contains("loginTime"));
}

QTEST_GUILESS_MAIN(TestStorageDamaged)
#include "tst_storage_damaged.moc"
