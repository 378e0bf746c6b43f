#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QQuickItem;

class FakeAccountService;
class KorvanNet;

// What the login page tests need beyond QML: scripting the fake account service, reading what it
// received, and reading the token store and the login gate as the next start would.
class LoginTestSupport : public QObject {
    Q_OBJECT
    // The stored token now, read afresh at every read ("" when there is none).
    Q_PROPERTY(QString storedTokenNow READ storedToken NOTIFY neverChanges)
public:
    // `net` is the account client the page uses; both must outlive this object.
    LoginTestSupport(FakeAccountService* service, KorvanNet* net, QObject* parent = nullptr);

    // The answer of the service to `path` (e.g. "v1/user/login") from now on.
    Q_INVOKABLE void setReply(const QString& path, int status, const QString& body);
    // From now on the service takes requests to `path` and then holds the connection open without
    // a word.
    Q_INVOKABLE void setStalledReply(const QString& path);
    // How long the page's account client waits for a complete answer.
    Q_INVOKABLE void setResponseTimeout(int ms);
    // Forgets the requests received so far.
    Q_INVOKABLE void forgetRequests();
    // The paths of the requests the service received since forgetRequests(), once everything the
    // client sent before this call has been answered.
    Q_INVOKABLE QStringList requestPaths();

    // Removes the stored token and login time.
    Q_INVOKABLE bool clearLogin();
    // The stored token, or "" when there is none.
    Q_INVOKABLE QString storedToken();
    Q_INVOKABLE bool hasLoginTime();
    // What the login gate of the next start decides: 1 login page, 0 test screen, -1 no decision.
    Q_INVOKABLE int nextStartNeedsLogin();
    // The texts drawn under `root`, with their faults (see shown_texts.h).
    Q_INVOKABLE QVariantList shownTexts(QQuickItem* root) const;

signals:
    void neverChanges();

private:
    FakeAccountService* m_service;
    KorvanNet* m_net;
    qsizetype m_seen = 0;
};
