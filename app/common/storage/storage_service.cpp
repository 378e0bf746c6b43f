#include "storage_service.h"

#include "common/console.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString secretService = QStringLiteral("padbench");
const QString tokenKey = QStringLiteral("token");
const QString loginTimeKey = QStringLiteral("loginTime");

// One preference store for the whole run, so that every read sees every earlier write.
Q_GLOBAL_STATIC(QSettings, preferences, QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                QStringLiteral("padbench"))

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

// Writes the token into the secret store; `written` gets false and the store's message on failure.
void writeSecret(const QString& token, std::function<void(bool written, const QString& error)> written) {
    auto* job = secretJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    QObject::connect(job, &QKeychain::Job::finished, job, [written = std::move(written)](QKeychain::Job* finished) {
        written(finished->error() == QKeychain::NoError, finished->errorString());
    });
    job->start();
}

bool syncPreferences() {
    preferences->sync();
    if (preferences->status() != QSettings::NoError) {
        consoleLine(QStringLiteral("The preference store could not be written: ") + preferences->fileName());
        return false;
    }
    return true;
}

} // namespace

void StorageService::saveToken(const QString& token, QObject* context, std::function<void(bool saved)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    writeSecret(token, [guard, done = std::move(done)](bool written, const QString& error) {
        bool saved = false;
        if (!written) {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not saved: ") + error);
        } else {
            preferences->setValue(loginTimeKey, formatLoginTime(QDateTime::currentDateTime()));
            preferences->remove(tokenKey); // an older version's plain-text token, now replaced
            saved = syncPreferences();
        }
        if (guard) {
            completeLater(guard, done, saved);
        }
    });
}

void StorageService::getToken(QObject* context, std::function<void(const std::optional<QString>& token)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    auto finish = [guard, done = std::move(done)](const std::optional<QString>& token) {
        if (guard) {
            completeLater(guard, done, token);
        }
    };

    auto* job = secretJob<QKeychain::ReadPasswordJob>();
    QObject::connect(job, &QKeychain::Job::finished, job, [finish](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError) {
            finish(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
            return;
        }
        if (finished->error() != QKeychain::EntryNotFound) {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not read: ") + finished->errorString());
            finish(std::nullopt);
            return;
        }
        if (!preferences->contains(tokenKey)) {
            finish(std::nullopt);
            return;
        }
        // An older version kept the token as plain text: move it into the secret store, and take it
        // out of the preference store only once it is safely there.
        const QString plain = preferences->value(tokenKey).toString();
        writeSecret(plain, [finish, plain](bool written, const QString& error) {
            if (!written) {
                consoleLine(QStringLiteral("Secret store unavailable, the stored token was not moved into it: ") +
                            error);
                finish(std::nullopt);
                return;
            }
            preferences->remove(tokenKey);
            syncPreferences();
            finish(plain);
        });
    });
    job->start();
}

void StorageService::getLoginTime(QObject* context, std::function<void(const std::optional<QDateTime>& time)> done) {
    Q_ASSERT(context);
    std::optional<QDateTime> time;
    if (preferences->contains(loginTimeKey)) {
        time = parseLoginTime(preferences->value(loginTimeKey).toString());
        if (!time->isValid()) {
            consoleLine(QStringLiteral("The stored loginTime is not a date-time."));
        }
    }
    completeLater(context, std::move(done), time);
}

void StorageService::clearToken(QObject* context, std::function<void(bool cleared)> done) {
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    auto* job = secretJob<QKeychain::DeletePasswordJob>();
    QObject::connect(job, &QKeychain::Job::finished, job, [guard, done = std::move(done)](QKeychain::Job* finished) {
        const bool removed = finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound;
        preferences->remove(tokenKey); // a plain-text token of an older version goes in any case
        if (removed) {
            preferences->remove(loginTimeKey);
        } else {
            consoleLine(QStringLiteral("Secret store unavailable, the token was not removed: ") +
                        finished->errorString());
        }
        const bool cleared = syncPreferences() && removed;
        if (guard) {
            completeLater(guard, done, cleared);
        }
    });
    job->start();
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
