#include "storage_service.h"

#include "common/console.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QVariant>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString secretService = QStringLiteral("padbench");
const QString tokenKey = QStringLiteral("token");
const QString loginTimeKey = QStringLiteral("loginTime");
const QString accountPhoneKey = QStringLiteral("accountPhone");

std::chrono::milliseconds& configuredSecretTimeout() {
    static std::chrono::milliseconds timeout = StorageService::defaultSecretTimeout;
    return timeout;
}

QString seconds(std::chrono::milliseconds timeout) {
    return QString::number(std::chrono::duration<double>(timeout).count());
}

// Settles an operation on the secret store once: with its own result, or, when the time limit
// comes first, with `onTimeout`. What the store says after that is left unread (the caller was told).
template <typename Result> class Bounded {
public:
    Bounded(QObject* context, std::function<void(const Result&)> done, std::function<Result()> onTimeout)
        : m_state(std::make_shared<State>()) {
        m_state->done = std::move(done);
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        m_state->timer = timer;
        QObject::connect(timer, &QTimer::timeout, context, [state = m_state, onTimeout = std::move(onTimeout)] {
            state->timer->deleteLater();
            if (state->settled)
                return;
            state->settled = true;
            if (state->done)
                state->done(onTimeout());
        });
        timer->start(configuredSecretTimeout());
    }
    // The store's own result (ignored when the time ran out first).
    void operator()(const Result& result) const {
        if (m_state->settled)
            return;
        m_state->settled = true;
        if (m_state->timer)
            m_state->timer->deleteLater();
        if (m_state->done)
            m_state->done(result);
    }

private:
    struct State {
        bool settled = false;
        QPointer<QTimer> timer;
        std::function<void(const Result&)> done;
    };
    std::shared_ptr<State> m_state;
};

// The preference store. Each operation opens its own QSettings object: QSettings keeps the first
// error it meets (a damaged file, a file it could not write) for the object's whole life, so a
// shared object would report that error for every later write, true or not. The objects share
// Qt's in-memory copy of the file, so a value written is seen by every later read of the run.
std::unique_ptr<QSettings> openPreferences() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                       QStringLiteral("padbench"));
}

// Set once a read has found the file damaged or unreadable, so that its values are not trusted for
// the rest of the run (Qt parses a file only once); cleared when a write has rewritten it.
bool preferencesUnreadable = false;

// A value of the preference store; nothing when the key is not there. `readable` is false when the
// file is damaged or cannot be read: its values are then not to be trusted.
std::optional<QVariant> readPreference(const QString& key, bool* readable) {
    const auto settings = openPreferences();
    std::optional<QVariant> value;
    if (settings->contains(key))
        value = settings->value(key);
    if (settings->status() != QSettings::NoError && !preferencesUnreadable) {
        preferencesUnreadable = true;
        consoleLine(QStringLiteral("The preference store could not be read: ") + settings->fileName());
    }
    *readable = !preferencesUnreadable;
    return value;
}

// Applies `change` to the preference store and reports whether the file now holds it. A damaged
// file is rewritten whole.
bool writePreferences(const std::function<void(QSettings&)>& change) {
    const auto settings = openPreferences();
    change(*settings);
    settings->sync();
    // The status may carry a read problem of the file as it was, which would hide the write's own
    // result. A second object sharing the in-memory copy writes whatever is still pending when it
    // opens: its status is the write's own (on Windows the registry reports through the first).
    const auto check = openPreferences();
    check->sync();
    const QSettings::Status status = settings->status();
    const bool written =
        (status == QSettings::NoError || status == QSettings::FormatError) && check->status() == QSettings::NoError;
    if (!written) {
        consoleLine(QStringLiteral("The preference store could not be written: ") + settings->fileName());
        return false;
    }
    preferencesUnreadable = false;
    return true;
}

// Runs `done` later on the context's thread, unless the context is gone by then.
template <typename Callback, typename... Args> void completeLater(QObject* context, Callback done, Args... args) {
    QTimer::singleShot(0, context, [done = std::move(done), args...] {
        if (done) {
            done(args...);
        }
    });
}

template <typename Job> Job* secretJob() {
    auto* job = new Job(secretService);
    job->setKey(tokenKey);
    job->setInsecureFallback(false); // never a plain-text copy when the secret store is unavailable
    return job;
}

StorageService::SecretWriter& secretWriter() {
    static StorageService::SecretWriter writer;
    return writer;
}

// Writes the token into the secret store; `written` gets false and the store's message on failure.
void writeSecret(const QString& token, std::function<void(bool written, const QString& error)> written) {
    if (secretWriter()) {
        secretWriter()(token, std::move(written));
        return;
    }
    auto* job = secretJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    QObject::connect(job, &QKeychain::Job::finished, job, [written = std::move(written)](QKeychain::Job* finished) {
        written(finished->error() == QKeychain::NoError, finished->errorString());
    });
    job->start();
}

} // namespace

void StorageService::saveToken(const QString& token, QObject* context, std::function<void(bool saved)> done) {
    saveToken(token, context, secretTimeout(), [done = std::move(done)](const SaveOutcome& outcome) {
        if (done)
            done(outcome.saved);
    });
}

std::chrono::milliseconds StorageService::secretTimeout() {
    return configuredSecretTimeout();
}

void StorageService::setSecretTimeout(std::chrono::milliseconds timeout) {
    configuredSecretTimeout() = timeout;
}

void StorageService::setSecretWriter(SecretWriter writer) {
    secretWriter() = std::move(writer);
}

void StorageService::saveToken(const QString& token, QObject* context, std::chrono::milliseconds timeout,
                               std::function<void(const SaveOutcome&)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    // Settled once: by the store's answer, by the time limit or by the caller going away.
    auto settled = std::make_shared<bool>(false);
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [settled, done, timer, timeout] {
        timer->deleteLater();
        if (*settled)
            return;
        *settled = true;
        consoleLine(QStringLiteral("The secret store did not answer within %1 s; the token was not saved.")
                        .arg(seconds(timeout)));
        if (done)
            done(SaveOutcome{false, true});
    });
    timer->start(timeout);

    writeSecret(token, [guard, settled, timer = QPointer<QTimer>(timer), done](bool written, const QString& error) {
        const bool abandoned = *settled || !guard;
        *settled = true;
        if (timer)
            timer->stop();
        if (abandoned) {
            if (written) {
                // The login it belongs to ended without it: take it out again.
                consoleLine(QStringLiteral("The secret store answered after the login gave up; the token is removed again."));
                auto* job = secretJob<QKeychain::DeletePasswordJob>();
                job->start();
            }
            return;
        }
        bool saved = false;
        if (!written) {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not saved: ") + error);
        } else {
            saved = writePreferences([](QSettings& preferences) {
                preferences.setValue(loginTimeKey, formatLoginTime(QDateTime::currentDateTime()));
                preferences.remove(tokenKey);
            });
        }
        completeLater(guard.data(), done, SaveOutcome{saved, false});
    });
}

void StorageService::getToken(QObject* context, std::function<void(const std::optional<QString>& token)> done) {
    lookUpToken(context, [done = std::move(done)](const TokenLookup& found) {
        if (done)
            done(found.token);
    });
}

void StorageService::lookUpToken(QObject* context, std::function<void(const TokenLookup& found)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    const Bounded<TokenLookup> settle(
        context,
        [guard, done = std::move(done)](const TokenLookup& found) {
            if (guard)
                completeLater(guard, done, found);
        },
        [timeout = secretTimeout()] {
            consoleLine(QStringLiteral("The secret store did not answer within %1 s; the token was not read.")
                            .arg(seconds(timeout)));
            return TokenLookup{std::nullopt, true, true};
        });
    auto finish = [settle](const std::optional<QString>& token, bool failed = false) {
        settle(TokenLookup{token, failed, false});
    };

    auto* job = secretJob<QKeychain::ReadPasswordJob>();
    QObject::connect(job, &QKeychain::Job::finished, job, [finish](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError) {
            finish(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
            return;
        }
        if (finished->error() != QKeychain::EntryNotFound) {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not read: ") + finished->errorString());
            finish(std::nullopt, true);
            return;
        }
        bool readable = false;
        const std::optional<QVariant> stored = readPreference(tokenKey, &readable);
        if (!stored || !readable) {
            finish(std::nullopt);
            return;
        }
        // An older version kept the token as plain text: move it into the secret store, and take it
        // out of the preference store only once it is safely there.
        const QString plain = stored->toString();
        writeSecret(plain, [finish, plain](bool written, const QString& error) {
            if (!written) {
                consoleLine(QStringLiteral("Secret store unavailable, the stored token was not moved into it: ") +
                            error);
                finish(std::nullopt, true);
                return;
            }
            writePreferences([](QSettings& preferences) { preferences.remove(tokenKey); });
            finish(plain);
        });
    });
    job->start();
}

void StorageService::getLoginTime(QObject* context, std::function<void(const std::optional<QDateTime>& time)> done) {
    Q_ASSERT(context);
    bool readable = false;
    const std::optional<QVariant> stored = readPreference(loginTimeKey, &readable);
    std::optional<QDateTime> time;
    if (!readable) {
        time = QDateTime(); // whatever the file holds is not to be trusted
    } else if (stored) {
        time = parseLoginTime(stored->toString());
        if (!time->isValid()) {
            consoleLine(QStringLiteral("The stored loginTime is not a date-time."));
        }
    }
    completeLater(context, std::move(done), time);
}

namespace {

// Deletes the token from the secret store within the time limit: `removed` also when there was none.
void deleteSecret(QObject* context, std::function<void(const StorageService::RemoveOutcome&)> done) {
    const Bounded<StorageService::RemoveOutcome> settle(context, std::move(done), [timeout = StorageService::secretTimeout()] {
        consoleLine(QStringLiteral("The secret store did not answer within %1 s; the token was not removed.")
                        .arg(seconds(timeout)));
        return StorageService::RemoveOutcome{false, true};
    });
    auto* job = secretJob<QKeychain::DeletePasswordJob>();
    QObject::connect(job, &QKeychain::Job::finished, job, [settle](QKeychain::Job* finished) {
        const bool removed = finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound;
        if (!removed) {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not removed: ") +
                        finished->errorString());
        }
        settle(StorageService::RemoveOutcome{removed, false});
    });
    job->start();
}

} // namespace

void StorageService::clearToken(QObject* context, std::function<void(bool cleared)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    deleteSecret(context, [guard, done = std::move(done)](const RemoveOutcome& outcome) {
        const bool written = writePreferences([removed = outcome.removed](QSettings& preferences) {
            preferences.remove(tokenKey); // a plain-text token of an older version goes in any case
            if (removed) {
                preferences.remove(loginTimeKey);
                preferences.remove(accountPhoneKey);
            }
        });
        const bool cleared = written && outcome.removed;
        if (guard) {
            completeLater(guard, done, cleared);
        }
    });
}

void StorageService::removeToken(QObject* context, std::function<void(const RemoveOutcome&)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    // An older version's plain-text token goes at once, whatever the secret store does.
    writePreferences([](QSettings& preferences) { preferences.remove(tokenKey); });
    deleteSecret(context, [guard, done = std::move(done)](const RemoveOutcome& outcome) {
        if (guard)
            completeLater(guard, done, outcome);
    });
}

bool StorageService::forgetLogin() {
    return writePreferences([](QSettings& preferences) {
        preferences.remove(loginTimeKey);
        preferences.remove(accountPhoneKey);
    });
}

bool StorageService::setAccountPhone(const QString& lastDigits) {
    return writePreferences([&lastDigits](QSettings& preferences) { preferences.setValue(accountPhoneKey, lastDigits); });
}

QString StorageService::accountPhone() {
    bool readable = false;
    const std::optional<QVariant> stored = readPreference(accountPhoneKey, &readable);
    return stored && readable ? stored->toString() : QString();
}

QString StorageService::formatLoginTime(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    // QDate counts 1 BC as year -1; ISO 8601 calls it year 0.
    const int year = date.year() < 0 ? date.year() + 1 : date.year();
    const QString yearText = year >= 0 && year <= 9999
                                 ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
                                 : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                                       QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
    return yearText + QStringLiteral("-%1-%2T%3:%4:%5.%6")
                          .arg(date.month(), 2, 10, QLatin1Char('0'))
                          .arg(date.day(), 2, 10, QLatin1Char('0'))
                          .arg(clock.hour(), 2, 10, QLatin1Char('0'))
                          .arg(clock.minute(), 2, 10, QLatin1Char('0'))
                          .arg(clock.second(), 2, 10, QLatin1Char('0'))
                          .arg(clock.msec(), 3, 10, QLatin1Char('0'));
}

QDateTime StorageService::parseLoginTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]\d{6}|\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    const int isoYear = match.captured(1).toInt();
    const QDate date(isoYear <= 0 ? isoYear - 1 : isoYear, match.captured(2).toInt(), match.captured(3).toInt());
    const QString fraction = match.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const QTime clock(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                      fraction.toInt());
    if (!date.isValid() || !clock.isValid()) {
        return {};
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        return QDateTime(date, clock, Qt::LocalTime);
    }
    if (zone == QLatin1String("Z")) {
        return QDateTime(date, clock, Qt::UTC);
    }
    const QString digits = QString(zone).remove(QLatin1Char(':'));
    const int offsetMinutes = digits.mid(1, 2).toInt() * 60 + digits.mid(3, 2).toInt();
    if (offsetMinutes >= 24 * 60) {
        return {};
    }
    return QDateTime(date, clock, Qt::OffsetFromUTC, (zone.startsWith(QLatin1Char('-')) ? -60 : 60) * offsetMinutes);
}
