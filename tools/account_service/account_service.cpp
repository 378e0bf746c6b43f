#include "account_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QRunnable>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

HttpResponse json(int status, const QJsonObject& body) {
    return {status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

HttpResponse failure(int status, int errorcode, const QJsonValue& msg) {
    return json(status, {{"status", 1}, {"errorcode", errorcode}, {"msg", msg}});
}

HttpResponse ok() {
    return json(200, {{"status", 0}, {"errorcode", 0}, {"msg", "ok"}});
}

// The number is refused for `seconds` more: the client is told how long, in the header every HTTP
// client knows and in the body.
HttpResponse tooManyGuesses(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 1);
    HttpResponse response = json(429, {{"status", 1},
                                       {"errorcode", 1007},
                                       {"msg", "Too many wrong attempts for this number"},
                                       {"retryAfter", seconds}});
    response.headers.append({"Retry-After", QByteArray::number(seconds)});
    return response;
}

bool isPhoneNumber(const QString& phone) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{11}$"));
    return pattern.match(phone).hasMatch();
}

void say(const QString& line) {
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// The number of guess records kept before those that lock nothing are dropped.
constexpr qsizetype maxGuessRecords = 10000;

} // namespace

AccountService::AccountService(AccountStore& accounts, QObject* parent)
    : QObject(parent), m_accounts(accounts),
      m_codeSink([](const QString& phone, const QString& code, int validSeconds) {
          say(QStringLiteral("SMS code for %1: %2 (valid for %3 minutes)").arg(phone, code).arg(validSeconds / 60));
      }),
      m_now([] { return QDateTime::currentDateTimeUtc(); }) {
    m_pool.setMaxThreadCount(hashThreads);
}

AccountService::~AccountService() {
    m_pool.clear();
    m_pool.waitForDone();
}

void AccountService::handle(const HttpRequest& request, Reply reply) {
    m_accounts.refresh();
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&body](const char* key) { return body.value(QLatin1String(key)).toString(); };
    const QByteArray token = request.header("token");
    // Every answer is logged by status; nothing of a request's content is.
    Reply logged = [reply = std::move(reply),
                    line = QStringLiteral("%1 %2 -> ").arg(QString::fromLatin1(request.method), request.path)](
                       const HttpResponse& response) {
        say(line + QString::number(response.status));
        reply(response);
    };

    const auto is = [&request](const char* method, const char* path) {
        return request.method == method && request.path == QLatin1String(path);
    };
    if (is("POST", "v1/sms/send")) {
        logged(_sendCode(text("phone")));
    } else if (is("POST", "v1/user/loginAndRegisterByPhone")) {
        logged(_loginWithCode(text("phone"), text("code")));
    } else if (is("POST", "v1/user/login")) {
        _loginWithPassword(text("account"), text("password"), std::move(logged));
    } else if (is("GET", "v1/user/getUserinfo")) {
        logged(_userInfo(token));
    } else if (is("POST", "v1/user/resetPassword")) {
        _resetPassword(text("phone"), text("code"), text("password"), std::move(logged));
    } else if (is("POST", "v1/user/setPassword")) {
        _setPassword(token, text("currentPassword"), text("password"), std::move(logged));
    } else if (is("GET", "v1/user/account")) {
        logged(_account(token));
    } else if (is("POST", "v1/user/logout")) {
        logged(_logout(token));
    } else {
        logged(failure(404, 404, QStringLiteral("No such request")));
    }
}

HttpResponse AccountService::_sendCode(const QString& phone) {
    if (!isPhoneNumber(phone)) {
        return failure(400, 1001, QJsonObject{{"phone", "Enter an 11-digit phone number"}});
    }
    const QDateTime now = m_now();
    const auto pending = m_codes.constFind(phone);
    if (pending != m_codes.constEnd() && pending->sentAt.secsTo(now) < resendSeconds) {
        return failure(400, 1002, QJsonObject{{"phone", "A code was sent less than a minute ago"}});
    }
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_codes.insert(phone, PendingCode{code, now});
    m_codeSink(phone, code, codeLifetimeSeconds);
    return ok();
}

std::optional<HttpResponse> AccountService::_refusal(const QString& phone) {
    const QDateTime now = m_now();
    auto it = m_guesses.find(phone);
    if (it == m_guesses.end())
        return std::nullopt;
    if (it->lockedUntil.isValid() && now < it->lockedUntil)
        return tooManyGuesses((now.msecsTo(it->lockedUntil) + 999) / 1000);
    // A day without a wrong guess and nothing under way: the number starts afresh.
    if (it->checking == 0 && it->lastFailure.isValid() && it->lastFailure.secsTo(now) >= 24 * 3600) {
        m_guesses.erase(it);
        return std::nullopt;
    }
    // Guesses being checked now could each be wrong: no more of them than the limit leaves.
    if (it->failures + it->checking >= maxFailures)
        return tooManyGuesses(1);
    return std::nullopt;
}

HttpResponse AccountService::_wrongGuess(const QString& phone, const HttpResponse& answer) {
    if (m_guesses.size() >= maxGuessRecords) {
        m_guesses.removeIf([now = m_now(), &phone](QHash<QString, Guesses>::iterator it) {
            return it.key() != phone && it->checking == 0 && (!it->lockedUntil.isValid() || it->lockedUntil <= now);
        });
    }
    Guesses& guesses = m_guesses[phone];
    const QDateTime now = m_now();
    guesses.lastFailure = now;
    if (++guesses.failures < maxFailures)
        return answer;
    guesses.failures = 0;
    const int doublings = std::min(guesses.locks, 16);
    ++guesses.locks;
    const qint64 seconds = std::min<qint64>(qint64(firstLockSeconds) << doublings, longestLockSeconds);
    guesses.lockedUntil = now.addSecs(seconds);
    say(QStringLiteral("Too many wrong attempts: a number is locked for %1 s").arg(seconds));
    return tooManyGuesses(seconds);
}

void AccountService::_rightGuess(const QString& phone) {
    auto it = m_guesses.find(phone);
    if (it == m_guesses.end())
        return;
    if (it->checking > 0) {
        // Other guesses of the number are still being checked: they find their record.
        it->failures = 0;
        it->locks = 0;
        it->lockedUntil = {};
        return;
    }
    m_guesses.erase(it);
}

std::optional<HttpResponse> AccountService::_useCode(const QString& phone, const QString& code) {
    auto pending = m_codes.find(phone);
    if (pending == m_codes.end() || pending->sentAt.secsTo(m_now()) > codeLifetimeSeconds) {
        m_codes.remove(phone);
        return failure(401, 1003, QStringLiteral("No valid code for this number"));
    }
    if (pending->code != code) {
        // The code stays: the user may still type it right (the number's lock bounds the guessing).
        return _wrongGuess(phone, failure(401, 1004, QStringLiteral("Wrong code")));
    }
    m_codes.erase(pending); // a code works once
    _rightGuess(phone);
    return std::nullopt;
}

HttpResponse AccountService::_loginWithCode(const QString& phone, const QString& code) {
    if (std::optional<HttpResponse> refused = _refusal(phone))
        return *refused;
    if (std::optional<HttpResponse> wrong = _useCode(phone, code))
        return *wrong;
    m_accounts.findOrRegister(phone);
    return _issueToken(phone);
}

void AccountService::_hash(std::function<bool()> work, std::function<void(bool)> done) {
    m_pool.start(QRunnable::create([this, work = std::move(work), done = std::move(done)]() mutable {
        const bool result = work();
        // Back to the service's thread; dropped if the service has gone meanwhile.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
    }));
}

void AccountService::_loginWithPassword(const QString& account, const QString& password, Reply reply) {
    if (std::optional<HttpResponse> refused = _refusal(account)) {
        reply(*refused);
        return;
    }
    const AccountStore::Account* found = m_accounts.find(account);
    const AccountStore::PasswordHash stored = found ? found->password : AccountStore::PasswordHash{};
    ++m_guesses[account].checking;
    _hash([password, stored,
           iterations = m_accounts.iterations()] { return AccountStore::matches(password, stored, iterations); },
          [this, account, reply = std::move(reply)](bool right) {
              --m_guesses[account].checking;
              if (!right) {
                  reply(_wrongGuess(account, failure(401, 1005, QStringLiteral("Wrong account or password"))));
                  return;
              }
              _rightGuess(account);
              reply(_issueToken(account));
          });
}

void AccountService::_resetPassword(const QString& phone, const QString& code, const QString& password, Reply reply) {
    if (!isPhoneNumber(phone)) {
        reply(failure(400, 1001, QJsonObject{{"phone", "Enter an 11-digit phone number"}}));
        return;
    }
    if (password.size() < minPasswordLength) {
        reply(failure(400, 1008, QStringLiteral("The password is too short")));
        return;
    }
    if (std::optional<HttpResponse> refused = _refusal(phone)) {
        reply(*refused);
        return;
    }
    if (std::optional<HttpResponse> wrong = _useCode(phone, code)) {
        reply(*wrong);
        return;
    }
    auto hash = std::make_shared<AccountStore::PasswordHash>();
    _hash(
        [hash, password, iterations = m_accounts.iterations()] {
            *hash = AccountStore::hashPassword(password, iterations);
            return true;
        },
        [this, hash, phone, reply = std::move(reply)](bool) {
            QString error;
            if (!m_accounts.setPassword(phone, *hash, &error)) {
                reply(failure(500, 1010, QStringLiteral("The password could not be saved")));
                return;
            }
            // Whoever had a session of the number with the old password has it no more.
            m_accounts.endSessionsOf(phone);
            reply(ok());
        });
}

void AccountService::_setPassword(const QByteArray& token, const QString& current, const QString& password,
                                  Reply reply) {
    const std::optional<QString> phone = m_accounts.sessionPhone(token, m_now());
    if (!phone) {
        reply(failure(401, 1006, QStringLiteral("Not logged in")));
        return;
    }
    if (password.size() < minPasswordLength) {
        reply(failure(400, 1008, QStringLiteral("The password is too short")));
        return;
    }
    const AccountStore::PasswordHash stored = m_accounts.find(*phone)->password;
    const bool hasPassword = !stored.salt.isEmpty();
    // Changing a password takes the one it replaces: a session alone sets only the first.
    if (hasPassword) {
        if (std::optional<HttpResponse> refused = _refusal(*phone)) {
            reply(*refused);
            return;
        }
        ++m_guesses[*phone].checking;
    }
    auto hash = std::make_shared<AccountStore::PasswordHash>();
    _hash(
        [hash, hasPassword, current, password, stored, iterations = m_accounts.iterations()] {
            if (hasPassword && !AccountStore::matches(current, stored, iterations))
                return false;
            *hash = AccountStore::hashPassword(password, iterations);
            return true;
        },
        [this, hash, hasPassword, phone = *phone, reply = std::move(reply)](bool right) {
            if (hasPassword) {
                --m_guesses[phone].checking;
                if (!right) {
                    reply(_wrongGuess(phone, failure(403, 1009, QStringLiteral("Wrong current password"))));
                    return;
                }
                _rightGuess(phone);
            }
            QString error;
            if (!m_accounts.setPassword(phone, *hash, &error)) {
                reply(failure(500, 1010, QStringLiteral("The password could not be saved")));
                return;
            }
            reply(ok());
        });
}

HttpResponse AccountService::_account(const QByteArray& token) const {
    const std::optional<QString> phone = m_accounts.sessionPhone(token, m_now());
    if (!phone)
        return failure(401, 1006, QStringLiteral("Not logged in"));
    const AccountStore::Account* account = m_accounts.find(*phone);
    return json(200, {{"status", 0},
                      {"errorcode", 0},
                      {"data", QJsonObject{{"phoneTail", phone->right(4)},
                                           {"hasPassword", !account->password.salt.isEmpty()}}}});
}

HttpResponse AccountService::_logout(const QByteArray& token) {
    m_accounts.endSession(token);
    return ok();
}

HttpResponse AccountService::_issueToken(const QString& phone) {
    const QByteArray token = m_accounts.startSession(phone, m_now());
    return json(200, {{"status", 0}, {"errorcode", 0}, {"data", QJsonObject{{"token", QString::fromLatin1(token)}}}});
}

HttpResponse AccountService::_userInfo(const QByteArray& token) const {
    const std::optional<QString> phone = m_accounts.sessionPhone(token, m_now());
    const AccountStore::Account* account = phone ? m_accounts.find(*phone) : nullptr;
    if (!account) {
        return failure(401, 1006, QStringLiteral("Not logged in"));
    }
    const QJsonObject info{
        {"username", QStringLiteral("user%1").arg(account->phone.right(4))},
        {"gender", 0},
        {"avatar", ""},
        {"birthday", ""},
        {"coin", 100},
        {"exp", 0},
        {"level", 1},
        {"draw_lottery_counts", 0},
        {"count_follow", "0"},
        {"count_fans", "0"},
        {"description", ""},
        {"games", ""},
        {"address", ""},
    };
    const QJsonObject auth{{"username_style", ""}, {"avatar_pendant", ""}, {"status_symbol", ""}, {"bgimg", ""}};
    const QJsonObject data{
        {"id", account->id},
        {"phone", account->phone},
        {"account", account->phone},
        {"info", info},
        {"auth", auth},
        {"foruminfo", QJsonObject{{"count", 0}, {"hot_count", "0"}}},
    };
    return json(200, {{"status", 0}, {"errorcode", 0}, {"data", data}});
}
