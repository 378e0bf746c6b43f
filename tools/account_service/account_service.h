#pragma once

#include "account_store.h"
#include "http_request.h"
#include "http_response.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

// The four requests of padbench's account client, answered for local use: SMS codes are printed on
// this program's console instead of being sent, tokens are random and live until the service stops.
class AccountService {
public:
    // Where a new SMS code goes instead of an SMS: by default a line on this program's console.
    using CodeSink = std::function<void(const QString& phone, const QString& code)>;

    explicit AccountService(AccountStore& accounts);

    void setCodeSink(CodeSink sink) { m_codeSink = std::move(sink); }

    HttpResponse handle(const HttpRequest& request);

    static constexpr int codeLifetimeSeconds = 300;
    static constexpr int resendSeconds = 60;
    static constexpr int codeAttempts = 5;

private:
    struct PendingCode {
        QString code;
        QDateTime sentAt;
        int attemptsLeft = codeAttempts;
    };

    HttpResponse _sendCode(const QString& phone);
    HttpResponse _loginWithCode(const QString& phone, const QString& code);
    HttpResponse _loginWithPassword(const QString& account, const QString& password);
    HttpResponse _userInfo(const QByteArray& token) const;
    HttpResponse _issueToken(const QString& phone);

    AccountStore& m_accounts;
    CodeSink m_codeSink;
    QHash<QString, PendingCode> m_codes; // by phone number
    QHash<QByteArray, QString> m_tokens; // token -> phone number
};
