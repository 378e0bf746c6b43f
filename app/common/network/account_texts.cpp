#include "common/network/account_texts.h"

#include "catalogue/s.h"

namespace accountTexts {

QString lockedText(int seconds) {
    const S texts;
    if (seconds <= 0)
        return texts.accountLockedNoTime();
    // Under a minute in seconds, else in whole minutes, rounded up: never shorter than the lock.
    const QString duration =
        seconds < 60 ? texts.durationSeconds().arg(seconds) : texts.durationMinutes().arg((seconds + 59) / 60);
    return texts.accountLocked().arg(duration);
}

QString failureText(const KorvanNet::Outcome& outcome, const QString& refused) {
    const S texts;
    switch (outcome.failure) {
    case KorvanNet::Failure::unreachable:
        return texts.accountServiceUnreachable().arg(outcome.description);
    case KorvanNet::Failure::timedOut:
        return texts.accountServiceTimedOut();
    case KorvanNet::Failure::broken:
        return texts.accountServiceBroken().arg(outcome.description);
    case KorvanNet::Failure::serviceFailed:
        return texts.localAccountServiceFailed().arg(outcome.description);
    case KorvanNet::Failure::tooManyAttempts:
        return lockedText(outcome.retryAfterSeconds);
    case KorvanNet::Failure::sessionEnded:
        return texts.sessionEnded();
    case KorvanNet::Failure::none:
    case KorvanNet::Failure::rejected:
    case KorvanNet::Failure::cancelled:
        break;
    }
    return refused;
}

} // namespace accountTexts
