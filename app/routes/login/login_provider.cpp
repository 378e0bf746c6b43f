#include "login_provider.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/network/account_texts.h"
#include "common/network/korvan_net.h"
#include "common/network/local_account_service.h"
#include "common/storage/storage_service.h"
#include "settings.h"

#include <QDesktopServices>

LoginProvider::LoginProvider(KorvanNet* net, Ticker* ticker, QObject* parent)
    : QObject(parent), m_net(net), m_countdown(ticker, this),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    Q_ASSERT(m_net);
    m_localCodeExpiry.setSingleShot(true);
    connect(&m_localCodeExpiry, &QTimer::timeout, this, [this] { _setLocalCode(QString()); });
    if (LocalAccountService* local = m_net->localService()) {
        connect(local, &LocalAccountService::codeIssued, this,
                [this](const QString& phone, const QString& code, int validSeconds) {
                    if (phone != m_codePhone)
                        return;
                    _setLocalCode(code);
                    m_localCodeExpiry.start(std::chrono::seconds(validSeconds));
                });
    }
}

void LoginProvider::_setLocalCode(const QString& code) {
    if (code.isEmpty())
        m_localCodeExpiry.stop();
    if (code == m_localCode)
        return;
    m_localCode = code;
    emit localCodeChanged();
}

bool LoginProvider::localAccount() const {
    return m_net->localService() != nullptr;
}

void LoginProvider::setPhoneController(const QString& text) {
    if (text == m_phone)
        return;
    m_phone = text;
    emit phoneControllerChanged();
}

void LoginProvider::setSecretController(const QString& text) {
    if (text == m_secret)
        return;
    m_secret = text;
    emit secretControllerChanged();
}

void LoginProvider::_switchLoginMethod(int method) {
    if ((method != codeMethod && method != passwordMethod) || method == m_loginMethod)
        return;
    m_loginMethod = method;
    emit loginMethodChanged();
}

bool LoginProvider::_checkPhoneNumber() {
    if (m_phone.trimmed().size() == 11)
        return true;
    emit notice(S().enterPhone(), true);
    return false;
}

bool LoginProvider::_checkPwd() {
    if (!m_secret.isEmpty())
        return true;
    emit notice(S().enterSecret(), true);
    return false;
}

void LoginProvider::login() {
    if (m_loginMethod == codeMethod)
        _loginWithMsg();
    else
        _loginWithPwd();
}

void LoginProvider::_loginWithMsg() {
    _login(codeMethod);
}

void LoginProvider::_loginWithPwd() {
    _login(passwordMethod);
}

void LoginProvider::_login(int method) {
    // One login at a time: a second press would send the code or password again.
    if (m_loginPending || !_checkPhoneNumber() || !_checkPwd())
        return;
    setLoginPending(true);
    m_attempt = new QObject(this);
    auto done = [this, method, phone = m_phone](const KorvanNet::Outcome& outcome) {
        if (!outcome.value.isEmpty()) {
            _completeLogin(outcome.value, phone);
            return;
        }
        _endAttempt();
        // A refusal says what was wrong (the number, the code or the password), never the network.
        emit notice(accountTexts::failureText(outcome, method == codeMethod ? S().codeRefused() : S().loginFailed()),
                    false);
    };
    if (method == codeMethod)
        m_net->loginAndRegisterWithCode(m_phone, m_secret, m_attempt, KorvanNet::OutcomeResult(std::move(done)));
    else
        m_net->loginWithPwd(m_phone, m_secret, m_attempt, KorvanNet::OutcomeResult(std::move(done)));
}

void LoginProvider::_completeLogin(const QString& token, const QString& phone) {
    m_net->getUserInfo(token, m_attempt, KorvanNet::OutcomeResult([this, token, phone](const KorvanNet::Outcome& outcome) {
        if (outcome.failure == KorvanNet::Failure::rejected) {
            // The service's user record is not what the app expects: the login ends here and the
            // token is not kept. The failure names a member, never a value.
            consoleLine(QStringLiteral("getUserInfo err: ") + outcome.value);
            _endAttempt();
            return;
        }
        // A token the secret store refused is reported by the store; the user is in for this run
        // all the same and is asked to log in again at the next start. A store that does not
        // answer in time is told.
        StorageService::saveToken(token, m_attempt, m_secretTimeout, [this, token, phone](const StorageService::SaveOutcome& saved) {
            _endAttempt();
            const QString tail = phone.trimmed().right(4);
            if (saved.saved)
                StorageService::setAccountPhone(tail);
            if (saved.timedOut)
                emit notice(S().secretStoreTimedOut(), true);
            emit loggedIn(token, tail);
            emit replaceRoute(QStringLiteral("./test"));
        });
    }));
}

void LoginProvider::cancelLogin() {
    if (!m_loginPending)
        return;
    // Deleting the context aborts the request under way and drops every completion of this login.
    delete m_attempt;
    m_attempt = nullptr;
    setLoginPending(false);
    consoleLine(QStringLiteral("Login cancelled."));
    emit notice(S().loginCancelled(), true);
}

void LoginProvider::_endAttempt() {
    if (m_attempt)
        m_attempt->deleteLater();
    m_attempt = nullptr;
    setLoginPending(false);
}

void LoginProvider::_sendMsg() {
    if (m_sendPending)
        return; // the answer to the earlier request decides; a second request would mean a second SMS
    if (!m_countdown.canSend()) {
        consoleLine(QStringLiteral("计时未到, 不能请求发送验证码"));
        return;
    }
    if (!_checkPhoneNumber())
        return;
    const QString phone = m_phone;
    // A code of another number is not this one's.
    if (phone != m_codePhone)
        _setLocalCode(QString());
    m_codePhone = phone;
    setSendPending(true);
    m_net->sendMsg(phone, this, KorvanNet::OutcomeResult([this, phone](const KorvanNet::Outcome& outcome) {
        setSendPending(false);
        const QString& result = outcome.value;
        if (result != QLatin1String("ok")) {
            const QString text = accountTexts::failureText(outcome, result);
            if (!text.isEmpty())
                emit notice(text, false);
            return;
        }
        consoleLine(phone);
        m_countdown.start();
    }));
}

void LoginProvider::setSendPending(bool pending) {
    if (pending == m_sendPending)
        return;
    m_sendPending = pending;
    emit sendPendingChanged();
}

void LoginProvider::setLoginPending(bool pending) {
    if (pending == m_loginPending)
        return;
    m_loginPending = pending;
    emit loginPendingChanged();
}

void LoginProvider::_forgetPwd() {
    if (localAccount()) {
        _setResetMessage(QString(), false);
        emit resetRequested();
        return;
    }
    m_openUrl(QUrl(QString::fromUtf8(settings::passwordResetPage)));
}

void LoginProvider::_setResetMessage(const QString& text, bool error) {
    if (text == m_resetMessage && error == m_resetMessageIsError)
        return;
    m_resetMessage = text;
    m_resetMessageIsError = error;
    emit resetMessageChanged();
}

void LoginProvider::_endReset() {
    if (!m_resetAttempt)
        return;
    m_resetAttempt->deleteLater();
    m_resetAttempt = nullptr;
    emit resetPendingChanged();
}

void LoginProvider::resetPassword(const QString& code, const QString& password, const QString& repeat) {
    if (m_resetAttempt)
        return;
    const S texts;
    if (m_phone.trimmed().size() != 11) {
        _setResetMessage(texts.enterPhone(), true);
        return;
    }
    if (code.isEmpty()) {
        _setResetMessage(texts.enterCode(), true);
        return;
    }
    if (password.size() < KorvanNet::minPasswordLength) {
        _setResetMessage(texts.passwordTooShort().arg(KorvanNet::minPasswordLength), true);
        return;
    }
    if (password != repeat) {
        _setResetMessage(texts.passwordsDiffer(), true);
        return;
    }
    _setResetMessage(QString(), false);
    m_resetAttempt = new QObject(this);
    emit resetPendingChanged();
    m_net->resetPassword(m_phone, code, password, m_resetAttempt,
                         KorvanNet::OutcomeResult([this, code](const KorvanNet::Outcome& outcome) {
                             _endReset();
                             if (outcome.failure != KorvanNet::Failure::none) {
                                 _setResetMessage(accountTexts::failureText(outcome, S().codeRefused()), true);
                                 return;
                             }
                             consoleLine(QStringLiteral("Password reset."));
                             if (code == m_localCode)
                                 _setLocalCode(QString()); // used up
                             _switchLoginMethod(passwordMethod);
                             setSecretController(QString());
                             emit resetDone();
                             emit notice(S().passwordReset(), true);
                         }));
}

void LoginProvider::closeReset() {
    if (m_resetAttempt) {
        delete m_resetAttempt;
        m_resetAttempt = nullptr;
        emit resetPendingChanged();
    }
    _setResetMessage(QString(), false);
}
