/*
 * Gives QML test steps plain synchronous calls onto asynchronous parts: the account client, the
 * token store and the login gate. The waiting calls start an operation whose callback fills local
 * variables, then run the event loop until these are set or waitMs has passed. The scripting calls
 * go straight to the fake service or the client, and m_seen marks where the requests of the
 * current test step begin.
 */
#include "login_test_support.h"

#include "common/login_gate.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"
#include "fake_account_service.h"
#include "shown_texts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <chrono>
#include <optional>

namespace {

constexpr int waitMs = 30000;
// The phone number of our own marker request, left out of what the page sent.
const QString probePhone = QStringLiteral("probe");

} // namespace

LoginTestSupport::LoginTestSupport(FakeAccountService* service, KorvanNet* net, QObject* parent)
    : QObject(parent), m_service(service), m_net(net) {}

void LoginTestSupport::setReply(const QString& path, int status, const QString& body) {
    m_service->setReply(path, status, body.toUtf8());
}

void LoginTestSupport::setStalledReply(const QString& path) {
    m_service->setReply(path, HttpResponse{200, "application/json", "{}", 0, 0});
}

void LoginTestSupport::setResponseTimeout(int ms) {
    m_net->setResponseTimeout(std::chrono::milliseconds(ms));
}

void LoginTestSupport::forgetRequests() {
    // Keeps the service's list and only moves the start: with 3 requests on record, requestPaths()
    // then reads from index 3.
    m_seen = m_service->requests().size();
}

QStringList LoginTestSupport::requestPaths() {
    bool answered = false;
    m_net->sendMsg(probePhone, this, [&answered](const QString&) { answered = true; });
    // A timeout gives one odd entry rather than an empty list, which a test would take for
    // "nothing was sent".
    if (!QTest::qWaitFor([&answered] { return answered; }, waitMs))
        return {QStringLiteral("<no answer to the probe>")};
    QStringList paths;
    const QList<HttpRequest>& requests = m_service->requests();
    for (qsizetype i = m_seen; i < requests.size(); ++i) {
        if (QJsonDocument::fromJson(requests[i].body).object().value("phone").toString() != probePhone)
            paths.append(requests[i].path);
    }
    return paths;
}

bool LoginTestSupport::clearLogin() {
    // Unset means that no callback came yet, as opposed to a reported failure; both end as false.
    std::optional<bool> cleared;
    StorageService::clearToken(this, [&cleared](bool ok) { cleared = ok; });
    return QTest::qWaitFor([&cleared] { return cleared.has_value(); }, waitMs) && *cleared;
}

QString LoginTestSupport::storedToken() {
    bool done = false;
    // No token is a valid answer too, so a separate flag tells that the callback ran.
    std::optional<QString> token;
    StorageService::getToken(this, [&](const std::optional<QString>& stored) {
        token = stored;
        done = true;
    });
    (void)QTest::qWaitFor([&done] { return done; }, waitMs);
    return token.value_or(QString());
}

bool LoginTestSupport::hasLoginTime() {
    bool done = false;
    bool stored = false;
    StorageService::getLoginTime(this, [&](const std::optional<QDateTime>& time) {
        stored = time.has_value() && time->isValid();
        done = true;
    });
    (void)QTest::qWaitFor([&done] { return done; }, waitMs);
    return stored;
}

int LoginTestSupport::nextStartNeedsLogin() {
    std::optional<bool> needsLogin;
    LoginGate::run(this, [&needsLogin](LoginGate::Decision decision) { needsLogin = decision.needsLogin; });
    if (!QTest::qWaitFor([&needsLogin] { return needsLogin.has_value(); }, waitMs))
        return -1;
    return *needsLogin ? 1 : 0;
}

QVariantList LoginTestSupport::shownTexts(QQuickItem* root) const {
    // The `::` picks the free function; without it the method would call itself.
    return ::shownTexts(root);
}
