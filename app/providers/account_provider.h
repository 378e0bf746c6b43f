#pragma once

#include <QObject>
#include <QString>

#include <functional>

class KorvanNet;

// The account the app is logged in with, for the drawer: the last four digits of its phone number,
// setting or changing its password (with the local account service), and the logout.
//
// The token stays in memory while logged in (from the login gate or the login), for the account's
// own requests; it is never written to the console. A logout forgets the login time and the phone
// digits at once, ends the session at the local service, takes the token out of the secret store
// (within the store's time limit; `logoutProblem` says when that failed) and asks for the login page.
// The run history is not touched.
class AccountProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY accountChanged)
    // "4321" and "*******4321": empty when the digits are not known (a login of an older version).
    Q_PROPERTY(QString phoneTail READ phoneTail NOTIFY accountChanged)
    Q_PROPERTY(QString maskedPhone READ maskedPhone NOTIFY accountChanged)
    // The password can be set here: the account service is the local one.
    Q_PROPERTY(bool localAccount READ localAccount CONSTANT)
    // What the password form knows: unknown (not asked yet or being asked), none set, or one set.
    Q_PROPERTY(int passwordState READ passwordState NOTIFY passwordStateChanged)
    // A request is under way: the form's buttons wait.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The form's last word (a failure, or that the password was saved) and whether it is a failure.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY messageChanged)
    // Why the last logout could not take the token out of the secret store; empty when it did.
    Q_PROPERTY(QString logoutProblem READ logoutProblem NOTIFY logoutProblemChanged)
public:
    enum PasswordState { PasswordUnknown = 0, NoPassword = 1, HasPassword = 2 };
    Q_ENUM(PasswordState)

    // `net` brings the account client when a request first needs one; `localAccount` says whether
    // that client talks to the local account service (known without making it).
    using ClientSource = std::function<KorvanNet*()>;
    AccountProvider(ClientSource net, bool localAccount, QObject* parent = nullptr);

    [[nodiscard]] bool loggedIn() const { return m_loggedIn; }
    [[nodiscard]] QString phoneTail() const { return m_phoneTail; }
    [[nodiscard]] QString maskedPhone() const;
    [[nodiscard]] bool localAccount() const { return m_localAccount; }
    [[nodiscard]] int passwordState() const { return m_passwordState; }
    [[nodiscard]] bool busy() const { return m_request != nullptr; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] bool messageIsError() const { return m_messageIsError; }
    [[nodiscard]] QString logoutProblem() const { return m_logoutProblem; }

    // Logged in with `token`; `phoneTail` the last four digits of the number (empty: not known).
    void signIn(const QString& token, const QString& phoneTail);

    // The password form opens: asks the service whether the account has a password.
    Q_INVOKABLE void checkPassword();
    // Sets the password (or changes it: `current` is then needed). Checked here first: at least
    // KorvanNet::minPasswordLength characters, the same twice.
    Q_INVOKABLE void setPassword(const QString& current, const QString& password, const QString& repeat);
    // The form closes: a request under way is dropped, its word forgotten.
    Q_INVOKABLE void closePassword();
    Q_INVOKABLE void logout();

signals:
    void accountChanged();
    void passwordStateChanged();
    void busyChanged();
    void messageChanged();
    void logoutProblemChanged();
    // The password was saved.
    void passwordSaved();
    // Logged out: the login page comes.
    void loggedOut();

private:
    void _setMessage(const QString& text, bool error);
    void _setPasswordState(int state);
    QObject* _startRequest();
    void _endRequest();

    ClientSource m_net;
    bool m_localAccount;
    bool m_loggedIn = false;
    QString m_token;
    QString m_phoneTail;
    int m_passwordState = PasswordUnknown;
    QObject* m_request = nullptr; // the context of the request under way, whose deletion drops it
    QString m_message;
    bool m_messageIsError = false;
    QString m_logoutProblem;
};
