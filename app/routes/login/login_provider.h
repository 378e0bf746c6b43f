#pragma once

#include "common/storage/storage_service.h"
#include "send_countdown_provider.h"

#include "common/network/korvan_net.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class Ticker;

// State and actions of the login page: the two inputs, the login method, the send-code countdown,
// the input checks and the requests to the account service. The page shows `notice` in its notice
// bar and follows `replaceRoute` once a login has been stored. One holder per display of the page;
// completions that arrive after it is gone are dropped.
//
// Neither the password nor the code is ever written to the console, and the token only goes to
// the account service and the token store.
class LoginProvider : public QObject {
    Q_OBJECT
    // The texts of the phone input and of the password/code input (one input for both methods).
    Q_PROPERTY(QString phoneController READ phoneController WRITE setPhoneController NOTIFY phoneControllerChanged)
    Q_PROPERTY(QString secretController READ secretController WRITE setSecretController NOTIFY secretControllerChanged)
    // 1: SMS code (the default), 2: password.
    Q_PROPERTY(int loginMethod READ loginMethod NOTIFY loginMethodChanged)
    Q_PROPERTY(SendCountdownProvider* countdown READ countdown CONSTANT)
    // A code request has gone out and its answer has not come yet: the send-code button is busy and
    // sends nothing more.
    Q_PROPERTY(bool sendPending READ sendPending NOTIFY sendPendingChanged)
    // A login is under way, from the request to the stored login (or its failure): the login
    // button is busy, and neither it nor Enter starts another one.
    Q_PROPERTY(bool loginPending READ loginPending NOTIFY loginPendingChanged)
    // The account service is the local one on this computer: the page says so, and a code that it
    // made for the number asked for shows in `localCode` (no SMS is sent).
    Q_PROPERTY(bool localAccount READ localAccount CONSTANT)
    // The code stays until it is used or the service's time for it has run out; a wrong code typed
    // meanwhile does not take it away.
    Q_PROPERTY(QString localCode READ localCode NOTIFY localCodeChanged)
    // The password reset with a code (local account service): a request under way, and the form's
    // last word with whether it is a failure.
    Q_PROPERTY(bool resetPending READ resetPending NOTIFY resetPendingChanged)
    Q_PROPERTY(QString resetMessage READ resetMessage NOTIFY resetMessageChanged)
    Q_PROPERTY(bool resetMessageIsError READ resetMessageIsError NOTIFY resetMessageChanged)
public:
    static constexpr int codeMethod = 1;
    static constexpr int passwordMethod = 2;

    using UrlOpener = std::function<void(const QUrl&)>;

    // `net` must outlive the holder. `ticker` drives the send-code countdown (see
    // SendCountdownProvider); without one it runs on a one-second timer.
    explicit LoginProvider(KorvanNet* net, Ticker* ticker = nullptr, QObject* parent = nullptr);

    [[nodiscard]] QString phoneController() const { return m_phone; }
    void setPhoneController(const QString& text);
    [[nodiscard]] QString secretController() const { return m_secret; }
    void setSecretController(const QString& text);
    [[nodiscard]] int loginMethod() const { return m_loginMethod; }
    [[nodiscard]] SendCountdownProvider* countdown() { return &m_countdown; }
    [[nodiscard]] bool sendPending() const { return m_sendPending; }
    [[nodiscard]] bool loginPending() const { return m_loginPending; }
    [[nodiscard]] bool localAccount() const;
    [[nodiscard]] QString localCode() const { return m_localCode; }
    [[nodiscard]] bool resetPending() const { return m_resetAttempt != nullptr; }
    [[nodiscard]] QString resetMessage() const { return m_resetMessage; }
    [[nodiscard]] bool resetMessageIsError() const { return m_resetMessageIsError; }

    // How long the secret store may take to keep the token of a login.
    void setSecretTimeout(std::chrono::milliseconds timeout) { m_secretTimeout = timeout; }

    // How a web address reaches the browser; by default the desktop's handler.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // 1 or 2; the inputs and a running countdown stay as they are.
    Q_INVOKABLE void _switchLoginMethod(int method);

    // The phone text, without white space at both ends, has exactly 11 characters; otherwise the
    // notice "请输入正确的手机号。" replaces the one shown.
    Q_INVOKABLE bool _checkPhoneNumber();
    // The password/code text is not empty (not trimmed: a single space passes); otherwise the
    // notice "请输入密码或验证码。" replaces the one shown.
    Q_INVOKABLE bool _checkPwd();

    // Logs in with the current method (Enter in either input, the login button); nothing while a
    // login is under way.
    Q_INVOKABLE void login();
    Q_INVOKABLE void _loginWithMsg();
    Q_INVOKABLE void _loginWithPwd();
    // Ends the login under way, wherever it waits (the service, the user record, the secret store):
    // nothing is stored, the inputs and a running countdown stay, and the same code can be sent
    // again with the next login.
    Q_INVOKABLE void cancelLogin();
    // Requests an SMS code for the phone number and starts the countdown once the service has
    // said "ok"; nothing while an earlier request waits for its answer.
    Q_INVOKABLE void _sendMsg();
    // "Forgot password": with the local account service the page's own reset form (resetRequested),
    // otherwise the password-reset page in the browser.
    Q_INVOKABLE void _forgetPwd();
    // Sets a new password for the phone number with a code sent to it: the code not empty, the
    // password at least KorvanNet::minPasswordLength characters and the same twice. Once done the
    // form closes (resetDone), the page is on the password method with an empty password, and a
    // notice says to log in with the new one.
    Q_INVOKABLE void resetPassword(const QString& code, const QString& password, const QString& repeat);
    // The reset form closes: a reset under way is dropped.
    Q_INVOKABLE void closeReset();

signals:
    void phoneControllerChanged();
    void secretControllerChanged();
    void loginMethodChanged();
    void sendPendingChanged();
    void loginPendingChanged();
    void localCodeChanged();
    void resetPendingChanged();
    void resetMessageChanged();
    // "Forgot password" with the local account service: the page opens its reset form.
    void resetRequested();
    void resetDone();
    // The login is kept (or, when the secret store failed, holds for this run): its token and the
    // last four digits of its phone number. Comes just before replaceRoute.
    void loggedIn(const QString& token, const QString& phoneTail);
    // A text for the notice bar. `replaceShown`: the notice shown now goes first; otherwise this
    // one follows it.
    void notice(const QString& text, bool replaceShown);
    // The login is stored: the page gives way to `route` ("./test") and leaves the navigation stack.
    void replaceRoute(const QString& route);

private:
    void _login(int method);
    void _completeLogin(const QString& token, const QString& phone);
    void _endAttempt();
    void _setLocalCode(const QString& code);
    void _setResetMessage(const QString& text, bool error);
    void _endReset();
    void setSendPending(bool pending);
    void setLoginPending(bool pending);

    KorvanNet* m_net;
    SendCountdownProvider m_countdown;
    UrlOpener m_openUrl;
    QString m_phone;
    QString m_secret;
    int m_loginMethod = codeMethod;
    bool m_sendPending = false;
    bool m_loginPending = false;
    // The login under way: the context of its requests, whose deletion cancels them.
    QObject* m_attempt = nullptr;
    std::chrono::milliseconds m_secretTimeout = StorageService::secretTimeout();
    QString m_codePhone; // the number the last code was asked for
    QString m_localCode;
    QTimer m_localCodeExpiry;
    QObject* m_resetAttempt = nullptr; // the context of the reset under way
    QString m_resetMessage;
    bool m_resetMessageIsError = false;
};
