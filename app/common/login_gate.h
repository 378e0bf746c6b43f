#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// Decides once per start whether the login page comes first. A login stays valid until 31 whole
// days (of 24 hours, counted from the stored local login time) have passed. A login time more than
// a day ahead of the clock (the clock was set back, or the time was written by hand) is no login,
// and neither is a token without a login time: a login is always the pair.
class LoginGate {
public:
    LoginGate() = delete;

    static constexpr qint64 validDays = 31;
    // How far ahead of the clock a login time may lie: time zones and clock corrections, no more.
    static constexpr qint64 aheadToleranceMs = qint64(24) * 60 * 60 * 1000;

    using Clock = std::function<QDateTime()>;

    struct Decision {
        bool needsLogin = true;
        // The secret store could not be reached or refused access: the login page comes first, and
        // a login may not be remembered.
        bool secretStoreFailed = false;
        // It failed by giving no answer within StorageService::secretTimeout().
        bool secretStoreTimedOut = false;
        // The stored token, when the login is valid (for the account's own requests).
        QString token;
    };

    // Whole days from `loginTime` to `now`, truncated toward zero (negative for a future login).
    [[nodiscard]] static qint64 elapsedWholeDays(const QDateTime& loginTime, const QDateTime& now);

    // Reads the stored login, writes "Token expired, please log in again." or "No token found."
    // (or the line of a login time that lies ahead, or of a token without one) when the user must
    // log in, removes a login that is no login, then calls `done` (on the calling thread, while
    // `context` exists). A stored login time that cannot be read as a date-time (or a preference
    // file that cannot be read) counts as expired.
    static void run(QObject* context, std::function<void(Decision decision)> done,
                    Clock now = &QDateTime::currentDateTime);
};
