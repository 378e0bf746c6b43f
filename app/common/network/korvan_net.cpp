#include "korvan_net.h"

#include "common/network/local_account_service.h"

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
    KorvanNet::Failure kind = KorvanNet::Failure::none; // why, when it did not
    bool hasBody = false;
    bool isJson = false;
    QJsonValue json; // the parsed body when isJson
    QString text;    // the body as text
    int retryAfter = 0; // seconds, from the Retry-After header or the body's "retryAfter"

    [[nodiscard]] bool accepted() const { return answered && status >= 200 && status <= 299; }
    [[nodiscard]] QJsonObject object() const { return isJson ? json.toObject() : QJsonObject(); }
};

KorvanNet::KorvanNet(QObject* parent)
    : KorvanNet(QUrl(QString::fromUtf8(settings::accountServiceBase)),
                caCertificatesFromFile(QString::fromUtf8(settings::extraCaCertificate)), parent) {
    if (settings::accountServiceBase[0] == '\0') {
        m_ownedLocal = std::make_unique<LocalAccountService>();
        m_local = m_ownedLocal.get();
    }
}

KorvanNet::KorvanNet(LocalAccountService* local, QObject* parent) : KorvanNet(QUrl(), {}, parent) {
    m_local = local;
}

KorvanNet::~KorvanNet() = default;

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
    sendMsg(phone, context, OutcomeResult([done = std::move(done)](const Outcome& outcome) {
                if (done)
                    done(outcome.value);
            }));
}

void KorvanNet::sendMsg(const QString& phone, QObject* context, OutcomeResult done) {
    _send("POST", QStringLiteral("v1/sms/send"), QJsonObject{{QStringLiteral("phone"), phone}}, context,
          [done = whileAlive(context, std::move(done))](const Response& response) { done(_sendMsgOutcome(response)); });
}

KorvanNet::Outcome KorvanNet::_sendMsgOutcome(const Response& response) {
    if (response.accepted()) {
        // The answer's body stays off the console: it is the service's, and nothing reads it.
        consoleLine(QStringLiteral("验证码已发送"));
        return {QStringLiteral("ok"), Failure::none};
    }
    if (!response.answered) {
        const QString line = QStringLiteral("Request error: ") + response.failure;
        consoleLine(line);
        return {line, response.kind, response.failure};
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
    return {result, Failure::rejected, statusText};
}

namespace {

KorvanNet::OutcomeResult valueOnly(KorvanNet::TextResult done) {
    return [done = std::move(done)](const KorvanNet::Outcome& outcome) {
        if (done)
            done(outcome.value);
    };
}

} // namespace

void KorvanNet::loginAndRegisterWithCode(const QString& phone, const QString& code, QObject* context, TextResult done) {
    loginAndRegisterWithCode(phone, code, context, valueOnly(std::move(done)));
}

void KorvanNet::loginWithPwd(const QString& account, const QString& password, QObject* context, TextResult done) {
    loginWithPwd(account, password, context, valueOnly(std::move(done)));
}

void KorvanNet::loginAndRegisterWithCode(const QString& phone, const QString& code, QObject* context,
                                         OutcomeResult done) {
    _login(QStringLiteral("v1/user/loginAndRegisterByPhone"),
           QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}, context, std::move(done));
}

void KorvanNet::loginWithPwd(const QString& account, const QString& password, QObject* context, OutcomeResult done) {
    _login(QStringLiteral("v1/user/login"),
           QJsonObject{{QStringLiteral("account"), account}, {QStringLiteral("password"), password}}, context,
           std::move(done));
}

void KorvanNet::getUserInfo(const QString& token, QObject* context, UserInfoResult done) {
    getUserInfo(token, context, OutcomeResult([done = std::move(done)](const Outcome& outcome) {
                    if (done)
                        done(outcome.value);
                }));
}

void KorvanNet::getUserInfo(const QString& token, QObject* context, OutcomeResult done) {
    const QByteArray name = "token";
    m_defaultHeaders.removeIf([&name](const auto& header) { return header.first == name; });
    m_defaultHeaders.append({name, token.toUtf8()});

    _send("GET", QStringLiteral("v1/user/getUserinfo"), std::nullopt, context,
          [done = whileAlive(context, std::move(done))](const Response& response) {
              const QString decodeFailure = _userInfoOutcome(response);
              // Only an undecodable record stops the login; a failed request is a console line.
              done(Outcome{decodeFailure, decodeFailure.isEmpty() ? Failure::none : Failure::rejected, decodeFailure});
          });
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
        // Decoded and checked, nothing more: none of the record goes to the console.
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

void KorvanNet::_login(const QString& path, const QJsonObject& body, QObject* context, OutcomeResult done) {
    _send("POST", path, body, context, [done = whileAlive(context, std::move(done))](const Response& response) {
        const QString token = _loginToken(response);
        if (!token.isEmpty()) {
            done(Outcome{token, Failure::none});
        } else if (!response.answered) {
            done(Outcome{QString(), response.kind, response.failure});
        } else if (response.status == 429) {
            done(Outcome{QString(), Failure::tooManyAttempts, QStringLiteral("HTTP 429"), response.retryAfter});
        } else {
            done(Outcome{QString(), Failure::rejected, QStringLiteral("HTTP %1").arg(response.status)});
        }
    });
}

KorvanNet::Outcome KorvanNet::_actionOutcome(const Response& response, const QString& value) {
    if (!response.answered)
        return {QString(), response.kind, response.failure};
    if (response.accepted())
        return {value, Failure::none};
    const QString status = QStringLiteral("HTTP %1").arg(response.status);
    switch (response.status) {
    case 429:
        return {QString(), Failure::tooManyAttempts, status, response.retryAfter};
    case 401:
        return {QString(), Failure::sessionEnded, status};
    default:
        return {QString(), Failure::rejected, status};
    }
}

void KorvanNet::setPassword(const QString& token, const QString& currentPassword, const QString& password,
                            QObject* context, OutcomeResult done) {
    QJsonObject body{{QStringLiteral("password"), password}};
    if (!currentPassword.isEmpty())
        body.insert(QStringLiteral("currentPassword"), currentPassword);
    _send(
        "POST", QStringLiteral("v1/user/setPassword"), body, context,
        [done = whileAlive(context, std::move(done))](const Response& response) {
            done(_actionOutcome(response, QStringLiteral("ok")));
        },
        {{"token", token.toUtf8()}});
}

void KorvanNet::resetPassword(const QString& phone, const QString& code, const QString& password, QObject* context,
                              OutcomeResult done) {
    _send("POST", QStringLiteral("v1/user/resetPassword"),
          QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code},
                      {QStringLiteral("password"), password}},
          context, [done = whileAlive(context, std::move(done))](const Response& response) {
              Outcome outcome = _actionOutcome(response, QStringLiteral("ok"));
              // No token goes with it: a 401 is a wrong code.
              if (outcome.failure == Failure::sessionEnded)
                  outcome.failure = Failure::rejected;
              done(outcome);
          });
}

void KorvanNet::accountHasPassword(const QString& token, QObject* context, OutcomeResult done) {
    _send(
        "GET", QStringLiteral("v1/user/account"), std::nullopt, context,
        [done = whileAlive(context, std::move(done))](const Response& response) {
            const QJsonValue hasPassword =
                response.object().value(QLatin1String("data")).toObject().value(QLatin1String("hasPassword"));
            if (response.accepted() && !hasPassword.isBool()) {
                done(Outcome{QString(), Failure::rejected, QStringLiteral("no hasPassword in the answer")});
                return;
            }
            done(_actionOutcome(response, hasPassword.toBool() ? QStringLiteral("true") : QStringLiteral("false")));
        },
        {{"token", token.toUtf8()}});
}

void KorvanNet::logout(const QString& token, QObject* context, OutcomeResult done) {
    _send(
        "POST", QStringLiteral("v1/user/logout"), QJsonObject(), context,
        [done = whileAlive(context, std::move(done))](const Response& response) {
            done(_actionOutcome(response, QStringLiteral("ok")));
        },
        {{"token", token.toUtf8()}});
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
                                         const QByteArray& raw, Failure kind, const QByteArray& retryAfter) {
    Response response;
    response.answered = status != 0;
    response.status = status;
    response.failure = failure;
    response.kind = response.answered ? Failure::none : (kind == Failure::none ? Failure::broken : kind);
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
    // Seconds (the HTTP date form of Retry-After is not read), else what the body says.
    bool seconds = false;
    response.retryAfter = retryAfter.trimmed().toInt(&seconds);
    if (!seconds || response.retryAfter < 0)
        response.retryAfter = std::max(0, response.object().value(QLatin1String("retryAfter")).toInt());
    return response;
}

KorvanNet::Failure KorvanNet::failureOf(int networkError) {
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::NoError:
        return Failure::none;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return Failure::unreachable;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return Failure::timedOut;
    case QNetworkReply::OperationCanceledError:
        return Failure::cancelled;
    default:
        return Failure::broken;
    }
}

namespace {

// The errors that Qt derives from an answer's status (4xx, 5xx): the answer itself came whole.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = error;
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError &&
            error != QNetworkReply::ContentReSendError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

} // namespace

void KorvanNet::_send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                      QObject* context, ResponseHandler handle, const Headers& headers) {
    if (!m_local) {
        _sendNow(method, path, body, context, std::move(handle), headers);
        return;
    }
    // The local service is started on first use (and again if it has ended); its address and its
    // CA are known once it listens.
    m_local->ensureRunning(context, [this, method, path, body, context, handle = std::move(handle), headers](
                                        const QString& error) mutable {
        if (!error.isEmpty()) {
            handle(_response(0, QStringLiteral("The local account service could not start: ") + error, {}, {},
                             Failure::serviceFailed));
            return;
        }
        m_baseAddress = m_local->baseAddress();
        // This service's own CA and nothing else: a certificate that another CA signed is not
        // accepted for it, and its CA is trusted for no other host.
        m_sslConfiguration.setCaCertificates(m_local->caCertificates());
        _sendNow(method, path, body, context, std::move(handle), headers);
    });
}

void KorvanNet::_sendNow(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                         QObject* context, ResponseHandler handle, const Headers& headers) {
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
    for (const auto& [name, value] : headers) {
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
    // included), the request has gone out or the first of the answer has come, whichever is first;
    // from then on the response time-out runs until the answer is complete. A connection that is
    // reused (no new handshake) or an HTTP/2 stream may show only the answer's arrival, so that
    // alone also starts the second limit: an answer whose head came and whose body then stalls
    // ends all the same. Either limit aborts the request as a failure without an answer, even when
    // a status line has already come.
    enum class Ended { no, connecting, answering, cancelled };
    auto ended = std::make_shared<Ended>(Ended::no);
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    auto* responseTimer = new QTimer(reply);
    responseTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, [reply, ended] {
        *ended = Ended::connecting;
        reply->abort();
    });
    connect(responseTimer, &QTimer::timeout, reply, [reply, ended] {
        *ended = Ended::answering;
        reply->abort();
    });
    auto sent = [connectTimer, responseTimer, timeout = m_responseTimeout] {
        connectTimer->stop();
        // Restarted when the request has gone out: the limit counts from the moment it was sent.
        responseTimer->start(timeout);
    };
    auto answering = [connectTimer, responseTimer, timeout = m_responseTimeout] {
        if (!responseTimer->isActive()) {
            connectTimer->stop();
            responseTimer->start(timeout);
        }
    };
    connect(reply, &QNetworkReply::encrypted, responseTimer, sent);
    connect(reply, &QNetworkReply::requestSent, responseTimer, sent);
    connect(reply, &QNetworkReply::metaDataChanged, responseTimer, answering);
    connect(reply, &QIODevice::readyRead, responseTimer, answering);
    connectTimer->start(m_connectTimeout);

    // The caller gave up (its context is gone): the request ends now.
    connect(context, &QObject::destroyed, reply, [reply, ended] {
        *ended = Ended::cancelled;
        reply->abort();
    });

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
        [reply, ended, tooLarge, handle = std::move(handle), connectTimeout = m_connectTimeout,
         responseTimeout = m_responseTimeout] {
            reply->deleteLater();
            const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const auto seconds = [](std::chrono::milliseconds limit) {
                return QString::number(std::chrono::duration<double>(limit).count());
            };
            // Any error that Qt did not derive from the answer's status means the answer did not
            // come whole: the connection failed or closed in the middle of the body, the stream
            // was reset after the head, the answer was cut off. There is then no answer to read,
            // whatever status line came first.
            const QNetworkReply::NetworkError error = reply->error();
            int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
            QString failure;
            Failure kind = Failure::none;
            switch (*ended) {
            case Ended::connecting:
                failure = QStringLiteral("Connection timed out after %1 s").arg(seconds(connectTimeout));
                kind = Failure::timedOut;
                break;
            case Ended::answering:
                failure = QStringLiteral("No complete answer within %1 s").arg(seconds(responseTimeout));
                kind = Failure::timedOut;
                break;
            case Ended::cancelled:
                failure = QStringLiteral("Cancelled");
                kind = Failure::cancelled;
                break;
            case Ended::no:
                if (*tooLarge) {
                    failure = QStringLiteral("The answer is larger than %1 bytes").arg(maxAnswerBytes);
                    kind = Failure::broken;
                } else if (status == 0 || (error != QNetworkReply::NoError && !isStatusError(error))) {
                    failure = reply->errorString();
                    kind = failureOf(error);
                    if (kind == Failure::none || kind == Failure::cancelled)
                        kind = Failure::broken;
                }
                break;
            }
            if (kind != Failure::none)
                status = 0;
            QByteArray raw = status != 0 && reply->isOpen() ? reply->readAll() : QByteArray(); // closed when aborted
            // An answer that ended short of the length its head announced was cut off, whatever the
            // connection said about it (an HTTP/2 stream may be reset without an error). A
            // compressed answer's length is that of its compressed form: it is not compared.
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (status != 0 && announced.isValid() && reply->rawHeader("Content-Encoding").isEmpty() &&
                raw.size() < announced.toLongLong()) {
                failure = QStringLiteral("The answer ended after %1 of the %2 bytes it announced")
                              .arg(raw.size())
                              .arg(announced.toLongLong());
                kind = Failure::broken;
                status = 0;
                raw.clear();
            }
            handle(_response(status, failure, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), raw,
                             kind, reply->rawHeader("Retry-After")));
        });
}
