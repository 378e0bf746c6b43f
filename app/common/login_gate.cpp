#include "common/login_gate.h"

#include "common/console.h"
#include "common/storage/storage_service.h"

#include <memory>
#include <optional>

qint64 LoginGate::elapsedWholeDays(const QDateTime& loginTime, const QDateTime& now) {
    // QDateTime carries milliseconds; integer division truncates toward zero like the
    // microsecond count would.
    constexpr qint64 msPerDay = qint64(24) * 60 * 60 * 1000;
    return loginTime.msecsTo(now) / msPerDay;
}

void LoginGate::run(QObject* context, std::function<void(Decision decision)> done, Clock now) {
    // The login time and the token are read at once, not one after the other: the keyring answers
    // over D-Bus in several round trips, and the first page waits for both.
    struct Reads {
        std::optional<std::optional<QDateTime>> loginTime;
        std::optional<StorageService::TokenLookup> token;
    };
    auto reads = std::make_shared<Reads>();
    auto finish = std::make_shared<std::function<void(Decision)>>(std::move(done));
    auto decide = [context, reads, finish, now] {
        if (!reads->loginTime || !reads->token)
            return;
        const std::optional<QDateTime>& loginTime = *reads->loginTime;
        const QDateTime clock = now();
        // Removes what is stored, then lets the login page come.
        const auto noLogin = [context, finish](const QString& line) {
            consoleLine(line);
            StorageService::clearToken(context, [finish](bool) { (*finish)({true, false}); });
        };
        if (loginTime && (!loginTime->isValid() || elapsedWholeDays(*loginTime, clock) >= validDays)) {
            noLogin(QStringLiteral("Token expired, please log in again."));
            return;
        }
        if (loginTime && clock.msecsTo(*loginTime) > aheadToleranceMs) {
            noLogin(QStringLiteral("The stored login time lies ahead of the clock, please log in again."));
            return;
        }
        if (!reads->token->token) {
            consoleLine(QStringLiteral("No token found."));
            (*finish)({true, reads->token->secretStoreFailed, reads->token->timedOut});
            return;
        }
        if (!loginTime) {
            noLogin(QStringLiteral("No login time found, please log in again."));
            return;
        }
        (*finish)({false, false, false, *reads->token->token});
    };
    StorageService::getLoginTime(context, [reads, decide](const std::optional<QDateTime>& loginTime) {
        reads->loginTime = loginTime;
        decide();
    });
    StorageService::lookUpToken(context, [reads, decide](const StorageService::TokenLookup& found) {
        reads->token = found;
        decide();
    });
}
