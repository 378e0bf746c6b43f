#include "providers/account_provider.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/network/account_texts.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"

AccountProvider::AccountProvider(ClientSource net, bool localAccount, QObject* parent)
    : QObject(parent), m_net(std::move(net)), m_localAccount(localAccount) {}

QString AccountProvider::maskedPhone() const {
    // An 11-digit number with all but its last four digits hidden.
    return m_phoneTail.isEmpty() ? QString() : QString(7, QLatin1Char('*')) + m_phoneTail;
}

void AccountProvider::signIn(const QString& token, const QString& phoneTail) {
    m_token = token;
    m_phoneTail = phoneTail;
    m_loggedIn = true;
    _setPasswordState(PasswordUnknown);
    if (!m_logoutProblem.isEmpty()) {
        m_logoutProblem.clear();
        emit logoutProblemChanged();
    }
    emit accountChanged();
}

QObject* AccountProvider::_startRequest() {
    delete m_request;
    m_request = new QObject(this);
    emit busyChanged();
    return m_request;
}

void AccountProvider::_endRequest() {
    if (!m_request)
        return;
    m_request->deleteLater();
    m_request = nullptr;
    emit busyChanged();
}

void AccountProvider::_setMessage(const QString& text, bool error) {
    if (text == m_message && error == m_messageIsError)
        return;
    m_message = text;
    m_messageIsError = error;
    emit messageChanged();
}

void AccountProvider::_setPasswordState(int state) {
    if (state == m_passwordState)
        return;
    m_passwordState = state;
    emit passwordStateChanged();
}

void AccountProvider::checkPassword() {
    if (!m_loggedIn || !m_localAccount)
        return;
    _setMessage(S().accountChecking(), false);
    _setPasswordState(PasswordUnknown);
    m_net()->accountHasPassword(
        m_token, _startRequest(), KorvanNet::OutcomeResult([this](const KorvanNet::Outcome& outcome) {
            _endRequest();
            if (outcome.failure != KorvanNet::Failure::none) {
                _setMessage(accountTexts::failureText(outcome, S().accountServiceBroken().arg(outcome.description)),
                            true);
                return;
            }
            _setPasswordState(outcome.value == QLatin1String("true") ? HasPassword : NoPassword);
            _setMessage(QString(), false);
        }));
}

void AccountProvider::setPassword(const QString& current, const QString& password, const QString& repeat) {
    if (!m_loggedIn || !m_localAccount || m_request || m_passwordState == PasswordUnknown)
        return;
    const S texts;
    if (m_passwordState == HasPassword && current.isEmpty()) {
        _setMessage(texts.enterCurrentPassword(), true);
        return;
    }
    if (password.size() < KorvanNet::minPasswordLength) {
        _setMessage(texts.passwordTooShort().arg(KorvanNet::minPasswordLength), true);
        return;
    }
    if (password != repeat) {
        _setMessage(texts.passwordsDiffer(), true);
        return;
    }
    _setMessage(QString(), false);
    const QString sentCurrent = m_passwordState == HasPassword ? current : QString();
    m_net()->setPassword(m_token, sentCurrent, password, _startRequest(),
                         KorvanNet::OutcomeResult([this](const KorvanNet::Outcome& outcome) {
                             _endRequest();
                             if (outcome.failure != KorvanNet::Failure::none) {
                                 _setMessage(accountTexts::failureText(outcome, S().currentPasswordWrong()), true);
                                 return;
                             }
                             consoleLine(QStringLiteral("Password saved."));
                             _setPasswordState(HasPassword);
                             _setMessage(S().passwordSaved(), false);
                             emit passwordSaved();
                         }));
}

void AccountProvider::closePassword() {
    delete m_request;
    if (m_request) {
        m_request = nullptr;
        emit busyChanged();
    }
    _setMessage(QString(), false);
}

void AccountProvider::logout() {
    if (!m_loggedIn)
        return;
    const QString token = m_token;
    closePassword();
    m_loggedIn = false;
    m_token.clear();
    m_phoneTail.clear();
    _setPasswordState(PasswordUnknown);
    emit accountChanged();
    consoleLine(QStringLiteral("Logged out."));

    // Without a login time no token counts as a login: done first, and at once, so that neither a
    // keyring that answers late nor a crash can leave the login standing.
    StorageService::forgetLogin();
    // The local service forgets the session as well; nothing waits for its answer.
    if (m_localAccount && !token.isEmpty())
        m_net()->logout(token, this, KorvanNet::OutcomeResult([](const KorvanNet::Outcome&) {}));
    StorageService::removeToken(this, [this](const StorageService::RemoveOutcome& outcome) {
        if (outcome.removed || m_loggedIn)
            return;
        m_logoutProblem = outcome.timedOut ? S().logoutNoAnswer() : S().logoutNotRemoved();
        emit logoutProblemChanged();
    });
    emit loggedOut();
}
