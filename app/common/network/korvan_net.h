#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class LocalAccountService;
class QJsonObject;

// The client of the maker's account service: HTTPS with JSON bodies.
//
// One instance serves the whole run; the operations share its network access, its TLS settings and
// its default headers (the "token" header that getUserInfo sets goes with every later request).
// Every operation is asynchronous and calls its completion on this object's thread, but only while
// `context` still exists. Failures are turned into results; none is thrown. A token's value is never
// written to the console.
class KorvanNet : public QObject {
    Q_OBJECT
public:
    using TextResult = std::function<void(const QString&)>;

    // Why a request failed, for the page to tell the user more than "it failed".
    enum class Failure {
        none,
        unreachable,    // the name did not resolve or the connection was refused: nothing answers there
        timedOut,       // the connect or answer time-out ran out
        broken,         // the connection or the stream broke, or the answer was cut off or too large
        rejected,       // the service answered with a status outside 200 to 299, or with an unusable body
        serviceFailed,  // the local account service could not be started
        cancelled,      // the caller's context went away while the request waited
        tooManyAttempts, // the service refuses the number for now (status 429): `retryAfterSeconds`
        sessionEnded,   // the service no longer knows the token (status 401 to a request with one)
    };
    // What an operation came to: its value ("ok", a token, a text for the user) and, when it failed,
    // why and the client's description.
    struct Outcome {
        QString value;
        Failure failure = Failure::none;
        QString description = {};
        // With tooManyAttempts: how long the service says the number stays refused (0: it did not say).
        int retryAfterSeconds = 0;
    };
    using OutcomeResult = std::function<void(const Outcome&)>;
    // Empty when the operation completed normally, otherwise why the user record could not be decoded.
    using UserInfoResult = std::function<void(const QString& decodeFailure)>;

    static constexpr std::chrono::milliseconds defaultConnectTimeout = std::chrono::seconds(180);
    static constexpr std::chrono::milliseconds defaultResponseTimeout = std::chrono::seconds(30);
    // The largest answer body taken in. Every answer of the service is a few kilobytes; a longer one
    // is cut off at this size and the operation fails, so that no answer can fill the memory.
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    // The service and the extra trusted CA of the build settings; without a service address there,
    // the local account service beside the program (started on first use, see LocalAccountService).
    explicit KorvanNet(QObject* parent = nullptr);
    // Talks to the local account service `local` (which must outlive this client) and trusts only
    // the CA that it made.
    explicit KorvanNet(LocalAccountService* local, QObject* parent = nullptr);
    // Ends the local account service that this client started, if any.
    ~KorvanNet() override;
    // `baseAddress` is an https address of the service ending in "/"; `extraCaCertificates` are
    // trusted in addition to the system's CAs.
    KorvanNet(const QUrl& baseAddress, const QList<QSslCertificate>& extraCaCertificates, QObject* parent = nullptr);

    [[nodiscard]] QUrl baseAddress() const { return m_baseAddress; }
    // The local account service this client talks to, or none.
    [[nodiscard]] LocalAccountService* localService() const { return m_local; }

    // How long establishing a connection (TCP and TLS) may take.
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    [[nodiscard]] std::chrono::milliseconds connectTimeout() const { return m_connectTimeout; }
    // How long the whole answer may take once the connection is up and the request has gone out. A
    // service that takes the request and then says nothing, or stops halfway through its answer,
    // would otherwise keep the request (and the page waiting for it) open for ever.
    void setResponseTimeout(std::chrono::milliseconds timeout) { m_responseTimeout = timeout; }
    [[nodiscard]] std::chrono::milliseconds responseTimeout() const { return m_responseTimeout; }

    // The certificates of a PEM file; none for an empty path. A file that cannot be read is reported
    // on the console and yields none, so the service is then only trusted through the system's CAs.
    static QList<QSslCertificate> caCertificatesFromFile(const QString& path);

    // Asks the service to send an SMS code. Yields "ok", or a text for the user.
    void sendMsg(const QString& phone, QObject* context, TextResult done);
    // Logs in (and registers an unknown number) with an SMS code. Yields the token, or "" on any failure.
    void loginAndRegisterWithCode(const QString& phone, const QString& code, QObject* context, TextResult done);
    // Logs in with a password. Yields the token, or "" on any failure.
    void loginWithPwd(const QString& account, const QString& password, QObject* context, TextResult done);
    // Sets the default "token" header and fetches the user record.
    void getUserInfo(const QString& token, QObject* context, UserInfoResult done);

    // The same operations, also telling why they failed. A request whose `context` is destroyed
    // while it waits is aborted: that is how a caller cancels it.
    void sendMsg(const QString& phone, QObject* context, OutcomeResult done);
    void loginAndRegisterWithCode(const QString& phone, const QString& code, QObject* context, OutcomeResult done);
    void loginWithPwd(const QString& account, const QString& password, QObject* context, OutcomeResult done);
    // `value` is empty when the record was decoded; otherwise why it was not (failure `rejected`).
    void getUserInfo(const QString& token, QObject* context, OutcomeResult done);

    // The shortest password the local account service takes.
    static constexpr int minPasswordLength = 6;

    // The local account service's own requests (the maker's service offers none of them). Each
    // yields "ok" on success; a wrong current password or code is `rejected`, a token the service
    // does not know `sessionEnded`, a number refused for now `tooManyAttempts`.
    //
    // Sets the password of the token's account; `currentPassword` is needed once it has one.
    void setPassword(const QString& token, const QString& currentPassword, const QString& password,
                     QObject* context, OutcomeResult done);
    // Sets a new password with a code sent to the number (and ends every session of it).
    void resetPassword(const QString& phone, const QString& code, const QString& password, QObject* context,
                       OutcomeResult done);
    // Whether the token's account has a password: value "true" or "false".
    void accountHasPassword(const QString& token, QObject* context, OutcomeResult done);
    // Ends the token's session at the service.
    void logout(const QString& token, QObject* context, OutcomeResult done);

    // The kind of failure of a request that got no usable answer, from the network error.
    [[nodiscard]] static Failure failureOf(int networkError);

    // How an answer that arrived whole is read, without the network (for the fuzz target): the
    // token that a login yields for it, and what getUserInfo passes on for it (console lines and all).
    [[nodiscard]] static QString loginTokenOf(int status, const QByteArray& contentType, const QByteArray& body);
    [[nodiscard]] static QString userInfoOutcomeOf(int status, const QByteArray& contentType, const QByteArray& body);

private:
    struct Response;
    using ResponseHandler = std::function<void(const Response&)>;

    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // `headers` go with this request alone, after (and in place of) the default ones.
    void _send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
               QObject* context, ResponseHandler handle, const Headers& headers = {});
    void _sendNow(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                  QObject* context, ResponseHandler handle, const Headers& headers);
    // The outcome of one of the local account service's own requests.
    static Outcome _actionOutcome(const Response& response, const QString& value);
    void _login(const QString& path, const QJsonObject& body, QObject* context, OutcomeResult done);
    static Outcome _sendMsgOutcome(const Response& response);
    // `status` 0: no answer, `failure` says why.
    static Response _response(int status, const QString& failure, const QByteArray& contentType, const QByteArray& raw,
                              Failure kind = Failure::none, const QByteArray& retryAfter = {});
    static QString _loginToken(const Response& response);
    static QString _userInfoOutcome(const Response& response);

    QNetworkAccessManager m_network;
    LocalAccountService* m_local = nullptr;
    std::unique_ptr<LocalAccountService> m_ownedLocal;
    QUrl m_baseAddress;
    QSslConfiguration m_sslConfiguration;
    Headers m_defaultHeaders;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    std::chrono::milliseconds m_responseTimeout = defaultResponseTimeout;
};
