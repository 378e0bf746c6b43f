#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

// Decides once per start whether the login page comes first. A login stays valid until 31 whole
// days (of 24 hours, counted from the stored local login time) have passed; a login time in the
// future counts as valid, and a token without a login time never expires.
class LoginGate {
public:
    LoginGate() = delete;

    static constexpr qint64 validDays = 31;

    using Clock = std::function<QDateTime()>;

    struct Decision {
        bool needsLogin = true;
        // The secret store could not be reached or refused access: the login page comes first, and
        // a login may not be remembered.
        bool secretStoreFailed = false;
    };

    // Whole days from `loginTime` to `now`, truncated toward zero (negative for a future login).
    [[nodiscard]] static qint64 elapsedWholeDays(const QDateTime& loginTime, const QDateTime& now);

    // Reads the stored login, writes "Token expired, please log in again." or "No token found."
    // when the user must log in, removes an expired login, then calls `done` (on the calling
    // thread, while `context` exists). A stored login time that cannot be read as a date-time (or a
    // preference file that cannot be read) counts as expired.
    static void run(QObject* context, std::function<void(Decision decision)> done,
                    Clock now = &QDateTime::currentDateTime);
};
