// The app's start-up as main() runs it, offscreen, in a private D-Bus session (see
// tests/support/with-keyring) whose Secret Service is slow, missing or refusing. The window must be
// up and drawing before the secret store has answered, and a store that fails must lead to the
// login page with a notice that says why.
//
// One start per process (the screens' singletons are registered once): CTest runs each test
// function in a process of its own.
#include "common/storage/storage_service.h"
#include "ui/app_start.h"
#include "ui/main_app.h"
#include "stopped_process.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <signal.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

namespace {

constexpr int waitMs = 20000;
const QString secretService = QStringLiteral("org.freedesktop.secrets");

// A Secret Service that takes the bus name and answers every call with "access denied", as a
// keyring does when the user refuses to unlock it or a policy forbids the app.
class RefusingSecretService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        calls.ref();
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                 QStringLiteral("access to the secret store was refused")));
        return true;
    }
    QAtomicInt calls;
};

// The items below `item` in the scene (pages and popups are not always QObject children).
void collectItems(QQuickItem* item, QList<QQuickItem*>* items) {
    items->append(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectItems(child, items);
}

QQuickItem* itemNamed(QQuickWindow* window, const QString& objectName) {
    QList<QQuickItem*> items;
    collectItems(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(),
                 &items);
    for (QQuickItem* item : std::as_const(items)) {
        if (item->objectName() == objectName && item->isVisible())
            return item;
    }
    return nullptr;
}

// The text of the notice bar on screen, or nothing.
std::optional<QString> noticeOnScreen(QQuickWindow* window) {
    if (QQuickItem* text = itemNamed(window, QStringLiteral("noticeText")))
        return text->property("text").toString();
    return std::nullopt;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void slowSecretStore();
    void secretStoreThatNeverAnswers();
    void logoutWithAStoppedSecretStore();
    void noSecretStore();
    void refusingSecretStore();

private:
    void expectLoginPageWithNotice(AppStart& start);
};

// A keyring that does not answer for a while (the daemon is stopped, as a hung or very busy one
// would be): the window is up and keeps drawing, waiting; once the keyring answers, the stored
// login it holds leads straight to the test screen.
void TestStartup::slowSecretStore() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(secretService), waitMs);
    const pid_t keyring = pid_t(bus->servicePid(secretService).value());
    QVERIFY(keyring > 0);

    // A stored login, so that the page the gate picks shows that it read the keyring's answer.
    std::optional<bool> saved;
    StorageService::saveToken(QStringLiteral("tok-slow-keyring"), this, [&saved](bool ok) { saved = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(saved.has_value(), waitMs);
    QVERIFY(*saved);

    StoppedProcess stopped(keyring);
    QVERIFY(stopped.stopped());

    AppStart start;
    QVERIFY(start.start());
    QQuickWindow* window = start.window();
    int frames = 0;
    connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });

    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && window->isExposed() && frames > 0, waitMs);
    QCOMPARE(window->size(), QSize(900, 800));
    QCOMPARE(window->minimumSize(), QSize(900, 640));
    QVERIFY(itemNamed(window, QStringLiteral("waitingPage")));
    // The event loop runs: the spinner comes up once the wait is long enough to see, and keeps the
    // window drawing while the keyring says nothing.
    QTRY_VERIFY_WITH_TIMEOUT(itemNamed(window, QStringLiteral("waitingSpinner"))->property("running").toBool(), waitMs);
    const int drawn = frames;
    QTRY_VERIFY_WITH_TIMEOUT(frames > drawn + 5, waitMs);
    QCOMPARE(start.mainApp()->initialRoute(), QString());

    stopped.resume();
    QTRY_COMPARE_WITH_TIMEOUT(start.mainApp()->initialRoute(), QStringLiteral("./test"), waitMs);
    QVERIFY(!start.mainApp()->secretStoreFailed());
    QTRY_VERIFY_WITH_TIMEOUT(!itemNamed(window, QStringLiteral("waitingPage")), waitMs);
}

// A keyring that does not answer within the time limit: the login page comes all the same, with a
// notice that says the keyring gave no answer, and it stays.
void TestStartup::secretStoreThatNeverAnswers() {
    QTRY_VERIFY_WITH_TIMEOUT(secretServicePid() > 0, waitMs);
    std::optional<bool> saved;
    StorageService::saveToken(QStringLiteral("tok-hung-keyring"), this, [&saved](bool ok) { saved = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(saved.has_value(), waitMs);
    QVERIFY(*saved);
    StorageService::setSecretTimeout(std::chrono::seconds(2));
    StoppedProcess stopped(secretServicePid());
    QVERIFY(stopped.stopped());

    AppStart start;
    QVERIFY(start.start());
    QTRY_COMPARE_WITH_TIMEOUT(start.mainApp()->initialRoute(), QStringLiteral("./login"), waitMs);
    QVERIFY(start.mainApp()->secretStoreFailed());
    const QString expected = start.mainApp()->catalogue()->secretStoreNoAnswer().arg(2);
    QCOMPARE(start.mainApp()->secretStoreNotice(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(noticeOnScreen(start.window()).value_or("<none>"), expected, waitMs);
    QTest::qWait(5000);
    QCOMPARE(noticeOnScreen(start.window()).value_or("<none>"), expected);
}

// A stored login, then a logout while the keyring does not answer: the login page comes at once
// (the login time is gone, so the token left behind is no login), and once the time limit has run
// out the page says the token could not be removed.
void TestStartup::logoutWithAStoppedSecretStore() {
    QTRY_VERIFY_WITH_TIMEOUT(secretServicePid() > 0, waitMs);
    std::optional<bool> saved;
    StorageService::saveToken(QStringLiteral("tok-logout"), this, [&saved](bool ok) { saved = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(saved.has_value(), waitMs);
    QVERIFY(*saved);

    AppStart start;
    QVERIFY(start.start());
    QTRY_COMPARE_WITH_TIMEOUT(start.mainApp()->initialRoute(), QStringLiteral("./test"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!itemNamed(start.window(), QStringLiteral("waitingPage")), waitMs);
    QVERIFY(start.mainApp()->account()->loggedIn());

    StorageService::setSecretTimeout(std::chrono::seconds(2));
    StoppedProcess stopped(secretServicePid());
    QVERIFY(stopped.stopped());
    start.mainApp()->account()->logout();
    QTRY_VERIFY_WITH_TIMEOUT(itemNamed(start.window(), QStringLiteral("loginForm")), waitMs);
    QVERIFY(!QSettings(QSettings::NativeFormat, QSettings::UserScope, "padbench", "padbench").contains("loginTime"));
    const QString expected = start.mainApp()->catalogue()->logoutNoAnswer();
    QTRY_COMPARE_WITH_TIMEOUT(noticeOnScreen(start.window()).value_or("<none>"), expected, waitMs);
}

void TestStartup::expectLoginPageWithNotice(AppStart& start) {
    QVERIFY(start.start());
    QQuickWindow* window = start.window();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), waitMs);

    QTRY_COMPARE_WITH_TIMEOUT(start.mainApp()->initialRoute(), QStringLiteral("./login"), waitMs);
    QVERIFY(start.mainApp()->secretStoreFailed());
    const QString expected = start.mainApp()->catalogue()->secretStoreUnavailable();
    QVERIFY(!expected.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(noticeOnScreen(window).value_or("<none>"), expected, waitMs);
    // It stays: no time-out takes it down.
    QTest::qWait(5000);
    QCOMPARE(noticeOnScreen(window).value_or("<none>"), expected);
}

// No Secret Service on the bus at all.
void TestStartup::noSecretStore() {
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(secretService));
    AppStart start;
    expectLoginPageWithNotice(start);
}

// A Secret Service that refuses every request.
void TestStartup::refusingSecretStore() {
    RefusingSecretService refusing;
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("refusing-secret-service"));
    QVERIFY(connection.isConnected());
    QVERIFY(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &refusing,
                                             QDBusConnection::SubPath));
    QVERIFY(connection.registerService(secretService));

    {
        AppStart start;
        expectLoginPageWithNotice(start);
        QVERIFY(refusing.calls.loadRelaxed() > 0);
    }
    connection.unregisterService(secretService);
    connection.unregisterObject(QStringLiteral("/org/freedesktop/secrets"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QStringLiteral("refusing-secret-service"));
}

int main(int argc, char** argv) {
    // The chart component of the pace page needs a QApplication.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
