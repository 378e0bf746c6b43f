#pragma once

#include "account_store.h"
#include "http_request.h"
#include "http_response.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// The requests of padbench's account client, answered for local use: SMS codes go to a code sink
// (this program's console, or padbench's pipe) instead of being sent; sessions last 32 days and
// outlive the service (see AccountStore).
//
// Besides the four requests of the maker's service it answers the local account's own: setting or
// changing a password with a session token, resetting it with a code, what the session's account
// has, and the end of a session.
//
// Guessing is bounded per phone number: after `maxFailures` wrong passwords or codes in a row the
// number is refused (status 429 with Retry-After) for `firstLockSeconds`, and every further lock
// of the number lasts twice as long as the one before, up to `longestLockSeconds`. A right
// password or code ends the count. Password hashing runs on a pool of its own, never on the thread
// that takes the connections, so that a stream of guesses does not stall the other requests.
class AccountService : public QObject {
    Q_OBJECT
public:
    // Where a new SMS code goes instead of an SMS: by default a line on this program's console.
    using CodeSink = std::function<void(const QString& phone, const QString& code, int validSeconds)>;
    using Reply = std::function<void(const HttpResponse&)>;
    using Clock = std::function<QDateTime()>;

    explicit AccountService(AccountStore& accounts, QObject* parent = nullptr);
    ~AccountService() override;

    void setCodeSink(CodeSink sink) { m_codeSink = std::move(sink); }
    // The clock of codes, sessions and locks (tests: a clock of their own).
    void setClock(Clock clock) { m_now = std::move(clock); }

    // Answers `request` through `reply`, on this object's thread, now or once a password has been
    // hashed.
    void handle(const HttpRequest& request, Reply reply);

    static constexpr int codeLifetimeSeconds = 300;
    static constexpr int resendSeconds = 60;
    static constexpr int maxFailures = 5;
    static constexpr int firstLockSeconds = 60;
    static constexpr int longestLockSeconds = 3600;
    static constexpr int minPasswordLength = 6;
    static constexpr int hashThreads = 2;

private:
    struct PendingCode {
        QString code;
        QDateTime sentAt;
    };
    // The wrong guesses of one number.
    struct Guesses {
        int failures = 0; // since the last right guess or the last lock
        int checking = 0; // guesses being hashed now: they count against the limit too
        int locks = 0;    // locks so far; each one lasts twice the one before
        QDateTime lockedUntil;
        QDateTime lastFailure;
    };

    HttpResponse _sendCode(const QString& phone);
    HttpResponse _loginWithCode(const QString& phone, const QString& code);
    void _loginWithPassword(const QString& account, const QString& password, Reply reply);
    void _resetPassword(const QString& phone, const QString& code, const QString& password, Reply reply);
    void _setPassword(const QByteArray& token, const QString& current, const QString& password, Reply reply);
    HttpResponse _account(const QByteArray& token) const;
    HttpResponse _logout(const QByteArray& token);
    HttpResponse _userInfo(const QByteArray& token) const;
    HttpResponse _issueToken(const QString& phone);

    // A refusal when `phone` may not guess now (locked, or as many guesses under way as are left).
    [[nodiscard]] std::optional<HttpResponse> _refusal(const QString& phone);
    // Counts a wrong guess; the answer is the lock's when this one locked the number.
    HttpResponse _wrongGuess(const QString& phone, const HttpResponse& answer);
    void _rightGuess(const QString& phone);
    // Checks the code of `phone`: empty when it is right (and then used up), else the answer.
    std::optional<HttpResponse> _useCode(const QString& phone, const QString& code);
    // Runs `work` on the hashing pool, then `done` with its result on this thread.
    void _hash(std::function<bool()> work, std::function<void(bool)> done);

    AccountStore& m_accounts;
    CodeSink m_codeSink;
    Clock m_now;
    QHash<QString, PendingCode> m_codes; // by phone number
    QHash<QString, Guesses> m_guesses;   // by phone number
    QThreadPool m_pool;
};
