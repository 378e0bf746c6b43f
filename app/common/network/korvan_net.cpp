#include "korvan_net.h"

#include "common/console.h"
#include "models/user_info/user_response_model.h"
#include "settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray mediaType = contentType.split(';').value(0).trimmed().toLower();
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

// A JSON value as text: strings unchanged, numbers in decimal, everything else as compact JSON.
QString textForm(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong) {
            return QString::number(number.toLongLong());
        }
        return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

// Wraps a completion so that it runs only while the caller's context object still exists; the
// operation itself (and its console lines) runs to its end either way.
template <typename... Args>
std::function<void(Args...)> whileAlive(QObject* context, std::function<void(Args...)> done) {
    Q_ASSERT(context);
    return [guard = QPointer<QObject>(context), done = std::move(done)](Args... args) {
        if (guard && done) {
            done(args...);
        }
    };
}

} // namespace

// What came back for one request.
struct KorvanNet::Response {
    bool answered = false; // the service sent a status line
    int status = 0;
    QString failure; // the client's description when the service did not answer
    bool hasBody = false;
    bool isJson = false;
    QJsonValue json; // the parsed body when isJson
    QString text;    // the body as text

    [[nodiscard]] bool accepted() const { return answered && status >= 200 && status <= 299; }
    [[nodiscard]] QJsonObject object() const { return isJson ? json.toObject() : QJsonObject(); }
    [[nodiscard]] QString bodyText() const { return isJson ? textForm(json) : text; }
};

KorvanNet::KorvanNet(QObject* parent)
    : KorvanNet(QUrl(QString::fromUtf8(settings::accountServiceBase)),
                caCertificatesFromFile(QString::fromUtf8(settings::extraCaCertificate)), parent) {}

KorvanNet::KorvanNet(const QUrl& baseAddress, const QList<QSslCertificate>& extraCaCertificates, QObject* parent)
    : QObject(parent), m_baseAddress(baseAddress), m_sslConfiguration(QSslConfiguration::defaultConfiguration()) {
    // Relative paths resolve below the base only when it ends in "/".
    if (!m_baseAddress.path().endsWith(QLatin1Char('/'))) {
        m_baseAddress.setPath(m_baseAddress.path() + QLatin1Char('/'));
    }
    if (!extraCaCertificates.isEmpty()) {
        // Setting any CA list switches off the on-demand loading of the system's CAs, so they are
        // named explicitly: the extra CA comes on top of them, it does not replace them.
        m_sslConfiguration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCaCertificates);
    }
}

QList<QSslCertificate> KorvanNet::caCertificatesFromFile(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty()) {
        consoleLine(QStringLiteral("No CA certificate could be read from ") + path);
    }
    return certificates;
}

void KorvanNet::sendMsg(const QString& phone, QObject* context, TextResult done) {
    _send("POST", QStringLiteral("v1/sms/send"), QJsonObject{{QStringLiteral("phone"), phone}},
          [done = whileAlive(context, std::move(done))](const Response& response) {
              if (response.accepted()) {
                  consoleLine(QStringLiteral("验证码已发送: ") + response.bodyText());
                  done(QStringLiteral("ok"));
                  return;
              }
              if (!response.answered) {
                  const QString line = QStringLiteral("Request error: ") + response.failure;
                  consoleLine(line);
                  done(line);
                  return;
              }
              const QJsonValue msg = response.object().value(QLatin1String("msg"));
              const QString statusText = QStringLiteral("HTTP %1").arg(response.status);
              consoleLine(QStringLiteral("Request error: ") + (msg.isUndefined() ? statusText : textForm(msg)));

              // The service's word about the phone number. The caller takes "" and "ok" for success,
              // so a rejection must never come back as either.
              const QJsonValue phoneMessage = msg.toObject().value(QLatin1String("phone"));
              QString result;
              if (phoneMessage.isString() || phoneMessage.isDouble()) {
                  result = textForm(phoneMessage);
              } else if (msg.isString()) {
                  result = msg.toString();
              }
              if (result.isEmpty() || result == QLatin1String("ok")) {
                  result = QStringLiteral("Request error: ") + statusText;
              }
              done(result);
          });
}

void KorvanNet::loginAndRegisterWithCode(const QString& phone, const QString& code, QObject* context, TextResult done) {
    _login(QStringLiteral("v1/user/loginAndRegisterByPhone"),
           QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}, context, std::move(done));
}

void KorvanNet::loginWithPwd(const QString& account, const QString& password, QObject* context, TextResult done) {
    _login(QStringLiteral("v1/user/login"),
           QJsonObject{{QStringLiteral("account"), account}, {QStringLiteral("password"), password}}, context,
           std::move(done));
}

void KorvanNet::getUserInfo(const QString& token, QObject* context, UserInfoResult done) {
    const QByteArray name = "token";
    m_defaultHeaders.removeIf([&name](const auto& header) { return header.first == name; });
    m_defaultHeaders.append({name, token.toUtf8()});

    _send(
        "GET", QStringLiteral("v1/user/getUserinfo"), std::nullopt,
        [done = whileAlive(context, std::move(done))](const Response& response) { done(_userInfoOutcome(response)); });
}

QString KorvanNet::_userInfoOutcome(const Response& response) {
    if (response.answered && response.status == 200) {
        if (!response.isJson || !response.json.isObject()) {
            return QStringLiteral("the body is not a JSON object");
        }
        QString failure;
        const std::optional<UserResponseModel> record = UserResponseModel::fromJson(response.json.toObject(), &failure);
        if (!record) {
            return failure;
        }
        consoleLine(QString::number(record->data.info.coin));
    } else if (response.accepted()) {
        consoleLine(QStringLiteral("Error: ") + QString::number(response.status));
    } else if (!response.answered) {
        consoleLine(QStringLiteral("Request error: ") + response.failure);
    } else {
        consoleLine(QStringLiteral("Request error: ") + QString::number(response.status) + QStringLiteral(" - ") +
                    textForm(response.object().value(QLatin1String("msg"))));
    }
    return QString();
}

void KorvanNet::_login(const QString& path, const QJsonObject& body, QObject* context, TextResult done) {
    _send("POST", path, body,
          [done = whileAlive(context, std::move(done))](const Response& response) { done(_loginToken(response)); });
}

QString KorvanNet::_loginToken(const Response& response) {
    if (!response.accepted() || !response.hasBody) {
        return QString();
    }
    const QJsonValue data = response.object().value(QLatin1String("data"));
    const QJsonValue token = data.toObject().value(QLatin1String("token"));
    // A token is a string or a number; anything else (missing, null, an object) is no token. It goes
    // into the header of every later request: one with a control character (a line break would
    // start a header of the service's choosing) is no token either.
    if (!token.isString() && !token.isDouble()) {
        return QString();
    }
    const QString text = textForm(token);
    const bool control =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return control ? QString() : text;
}

QString KorvanNet::loginTokenOf(int status, const QByteArray& contentType, const QByteArray& body) {
    return _loginToken(_response(status, QString(), contentType, body));
}

QString KorvanNet::userInfoOutcomeOf(int status, const QByteArray& contentType, const QByteArray& body) {
    return _userInfoOutcome(_response(status, QString(), contentType, body));
}

KorvanNet::Response KorvanNet::_response(int status, const QString& failure, const QByteArray& contentType,
                                         const QByteArray& raw) {
    Response response;
    response.answered = status != 0;
    response.status = status;
    response.failure = failure;
    response.text = QString::fromUtf8(raw); // malformed sequences become U+FFFD
    const bool jsonType = isJsonContentType(contentType);
    response.hasBody = jsonType ? raw.size() >= 2 : !raw.isEmpty();
    if (jsonType && response.hasBody) {
        // Parsed from the bytes as they came: JSON that is not valid UTF-8 is no JSON.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(raw, &error);
        if (error.error == QJsonParseError::NoError) {
            response.isJson = true;
            response.json = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        }
    }
    return response;
}

void KorvanNet::_send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                      ResponseHandler handle) {
    QNetworkRequest request(m_baseAddress.resolved(QUrl(path)));
    request.setSslConfiguration(m_sslConfiguration);
    // Any status other than 2xx is a failure; a redirect is not followed (nor is the token header
    // carried to wherever it points).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The client keeps no state besides its settings and the token header: no cookies.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : std::as_const(m_defaultHeaders)) {
        request.setRawHeader(name, value);
    }

    QNetworkReply* reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = m_network.sendCustomRequest(request, method, QJsonDocument(*body).toJson(QJsonDocument::Compact));
    } else {
        reply = m_network.sendCustomRequest(request, method);
    }

    // Two limits, one after the other. The connect time-out runs until the connection is up (TLS
    // included) or the request has gone out; from then on the response time-out runs until the
    // answer is complete. Either one aborts the request as a failure without an answer, even when a
    // status line has already come.
    enum class TimedOut { no, connecting, answering };
    auto timedOut = std::make_shared<TimedOut>(TimedOut::no);
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    auto* responseTimer = new QTimer(reply);
    responseTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = TimedOut::connecting;
        reply->abort();
    });
    connect(responseTimer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = TimedOut::answering;
        reply->abort();
    });
    auto connected = [connectTimer, responseTimer, timeout = m_responseTimeout] {
        connectTimer->stop();
        // Restarted when the request has gone out: the limit counts from the moment it was sent.
        responseTimer->start(timeout);
    };
    connect(reply, &QNetworkReply::encrypted, responseTimer, connected);
    connect(reply, &QNetworkReply::requestSent, responseTimer, connected);
    connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    connectTimer->start(m_connectTimeout);

    // An answer longer than maxAnswerBytes (announced or as it arrives) is cut off there.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (!*tooLarge && (received > maxAnswerBytes || total > maxAnswerBytes)) {
            *tooLarge = true;
            reply->abort();
        }
    });

    connect(
        reply, &QNetworkReply::finished, this,
        [reply, timedOut, tooLarge, handle = std::move(handle), connectTimeout = m_connectTimeout,
         responseTimeout = m_responseTimeout] {
            reply->deleteLater();
            const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const auto seconds = [](std::chrono::milliseconds limit) {
                return QString::number(std::chrono::duration<double>(limit).count());
            };
            // A failure of the connection itself (codes below 100) after the status line has come
            // (the connection closed in the middle of the body, the answer cut off) leaves no
            // answer to read: the operation failed.
            const QNetworkReply::NetworkError error = reply->error();
            const bool transportFailed =
                error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
            int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
            QString failure;
            switch (*timedOut) {
            case TimedOut::connecting:
                failure = QStringLiteral("Connection timed out after %1 s").arg(seconds(connectTimeout));
                status = 0;
                break;
            case TimedOut::answering:
                // A status line may have come, but the answer never ended: no answer at all.
                failure = QStringLiteral("No complete answer within %1 s").arg(seconds(responseTimeout));
                status = 0;
                break;
            case TimedOut::no:
                if (*tooLarge) {
                    failure = QStringLiteral("The answer is larger than %1 bytes").arg(maxAnswerBytes);
                    status = 0;
                } else if (status == 0 || transportFailed) {
                    failure = reply->errorString();
                    status = 0;
                }
                break;
            }
            const QByteArray raw = status != 0 && reply->isOpen() ? reply->readAll() : QByteArray(); // closed when aborted
            handle(_response(status, failure, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), raw));
        });
}
