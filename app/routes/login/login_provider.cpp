#include "login_provider.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/network/korvan_net.h"
#include "common/network/local_account_service.h"
#include "common/storage/storage_service.h"
#include "settings.h"

#include <QDesktopServices>

LoginProvider::LoginProvider(KorvanNet* net, Ticker* ticker, QObject* parent)
    : QObject(parent), m_net(net), m_countdown(ticker, this),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    Q_ASSERT(m_net);
    if (LocalAccountService* local = m_net->localService()) {
        connect(local, &LocalAccountService::codeIssued, this, [this](const QString& phone, const QString& code, int) {
            if (phone != m_codePhone || code == m_localCode)
                return;
            m_localCode = code;
            emit localCodeChanged();
        });
    }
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
    auto done = [this, method](const KorvanNet::Outcome& outcome) {
        if (!outcome.value.isEmpty()) {
            _completeLogin(outcome.value);
            return;
        }
        _endAttempt();
        emit notice(_failureText(outcome, method == codeMethod ? S().codeRefused() : S().loginFailed()),
                    false);
    };
    if (method == codeMethod)
        m_net->loginAndRegisterWithCode(m_phone, m_secret, m_attempt, KorvanNet::OutcomeResult(std::move(done)));
    else
        m_net->loginWithPwd(m_phone, m_secret, m_attempt, KorvanNet::OutcomeResult(std::move(done)));
}

QString LoginProvider::_failureText(const KorvanNet::Outcome& outcome, const QString& refused) {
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
    case KorvanNet::Failure::none:
    case KorvanNet::Failure::rejected:
    case KorvanNet::Failure::cancelled:
        break;
    }
    return refused;
}

void LoginProvider::_completeLogin(const QString& token) {
    m_net->getUserInfo(token, m_attempt, KorvanNet::OutcomeResult([this, token](const KorvanNet::Outcome& outcome) {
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
        StorageService::saveToken(token, m_attempt, m_secretTimeout, [this](const StorageService::SaveOutcome& saved) {
            _endAttempt();
            if (saved.timedOut)
                emit notice(S().secretStoreTimedOut(), true);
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
    m_codePhone = phone;
    setSendPending(true);
    m_net->sendMsg(phone, this, KorvanNet::OutcomeResult([this, phone](const KorvanNet::Outcome& outcome) {
        setSendPending(false);
        const QString& result = outcome.value;
        if (result != QLatin1String("ok")) {
            const QString text = _failureText(outcome, result);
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
    m_openUrl(QUrl(QString::fromUtf8(settings::passwordResetPage)));
}
