#include "account_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdio>

namespace {

HttpResponse json(int status, const QJsonObject& body) {
    return {status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact), 0};
}

HttpResponse failure(int status, int errorcode, const QJsonValue& msg) {
    return json(status, {{"status", 1}, {"errorcode", errorcode}, {"msg", msg}});
}

bool isPhoneNumber(const QString& phone) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{11}$"));
    return pattern.match(phone).hasMatch();
}

void say(const QString& line) {
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

AccountService::AccountService(AccountStore& accounts)
    : m_accounts(accounts), m_codeSink([](const QString& phone, const QString& code) {
          say(QStringLiteral("SMS code for %1: %2 (valid for %3 minutes)").arg(phone, code).arg(codeLifetimeSeconds / 60));
      }) {}

HttpResponse AccountService::handle(const HttpRequest& request) {
    m_accounts.refresh();
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&body](const char* key) { return body.value(QLatin1String(key)).toString(); };

    HttpResponse response;
    if (request.path == QLatin1String("v1/sms/send") && request.method == "POST") {
        response = _sendCode(text("phone"));
    } else if (request.path == QLatin1String("v1/user/loginAndRegisterByPhone") && request.method == "POST") {
        response = _loginWithCode(text("phone"), text("code"));
    } else if (request.path == QLatin1String("v1/user/login") && request.method == "POST") {
        response = _loginWithPassword(text("account"), text("password"));
    } else if (request.path == QLatin1String("v1/user/getUserinfo") && request.method == "GET") {
        response = _userInfo(request.header("token"));
    } else {
        response = failure(404, 404, QStringLiteral("No such request"));
    }
    say(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), request.path).arg(response.status));
    return response;
}

HttpResponse AccountService::_sendCode(const QString& phone) {
    if (!isPhoneNumber(phone)) {
        return failure(400, 1001, QJsonObject{{"phone", "Enter an 11-digit phone number"}});
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto pending = m_codes.constFind(phone);
    if (pending != m_codes.constEnd() && pending->sentAt.secsTo(now) < resendSeconds) {
        return failure(400, 1002, QJsonObject{{"phone", "A code was sent less than a minute ago"}});
    }
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_codes.insert(phone, PendingCode{code, now, codeAttempts});
    m_codeSink(phone, code);
    return json(200, {{"status", 0}, {"errorcode", 0}, {"msg", "ok"}});
}

HttpResponse AccountService::_loginWithCode(const QString& phone, const QString& code) {
    auto pending = m_codes.find(phone);
    if (pending == m_codes.end() || pending->sentAt.secsTo(QDateTime::currentDateTimeUtc()) > codeLifetimeSeconds) {
        m_codes.remove(phone);
        return failure(401, 1003, QStringLiteral("No valid code for this number"));
    }
    if (pending->code != code) {
        if (--pending->attemptsLeft <= 0) {
            m_codes.erase(pending);
        }
        return failure(401, 1004, QStringLiteral("Wrong code"));
    }
    m_codes.erase(pending); // a code works once
    m_accounts.findOrRegister(phone);
    return _issueToken(phone);
}

HttpResponse AccountService::_loginWithPassword(const QString& account, const QString& password) {
    if (!m_accounts.checkPassword(account, password)) {
        return failure(401, 1005, QStringLiteral("Wrong account or password"));
    }
    return _issueToken(account);
}

HttpResponse AccountService::_issueToken(const QString& phone) {
    QByteArray token(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 8);
    token = token.toHex();
    m_tokens.insert(token, phone);
    return json(200, {{"status", 0}, {"errorcode", 0}, {"data", QJsonObject{{"token", QString::fromLatin1(token)}}}});
}

HttpResponse AccountService::_userInfo(const QByteArray& token) const {
    const auto phone = m_tokens.constFind(token);
    const AccountStore::Account* account = phone == m_tokens.constEnd() ? nullptr : m_accounts.find(*phone);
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
