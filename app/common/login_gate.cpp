#include "common/login_gate.h"

#include "common/console.h"
#include "common/storage/storage_service.h"

#include <memory>

qint64 LoginGate::elapsedWholeDays(const QDateTime& loginTime, const QDateTime& now) {
    // QDateTime carries milliseconds; integer division truncates toward zero like the
    // microsecond count would.
    constexpr qint64 msPerDay = qint64(24) * 60 * 60 * 1000;
    return loginTime.msecsTo(now) / msPerDay;
}

void LoginGate::run(QObject* context, std::function<void(Decision decision)> done, Clock now) {
    auto finish = std::make_shared<std::function<void(Decision)>>(std::move(done));
    StorageService::getLoginTime(context, [context, finish, now](const std::optional<QDateTime>& loginTime) {
        if (loginTime && (!loginTime->isValid() || elapsedWholeDays(*loginTime, now()) >= validDays)) {
            consoleLine(QStringLiteral("Token expired, please log in again."));
            StorageService::clearToken(context, [finish](bool) { (*finish)({true, false}); });
            return;
        }
        StorageService::lookUpToken(context, [finish](const StorageService::TokenLookup& found) {
            if (!found.token) {
                consoleLine(QStringLiteral("No token found."));
                (*finish)({true, found.secretStoreFailed});
                return;
            }
            (*finish)({false, false});
        });
    });
}
