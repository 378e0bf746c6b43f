#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

// The accounts of the local service and their login sessions, kept in a JSON file. Passwords are
// stored only as salted PBKDF2-SHA256 hashes, session tokens only as their SHA-256 hash: the file
// lets no one log in.
//
// Hashing a password takes long on purpose: hashPassword() and matches() are free of the store's
// state, so that the service can run them on another thread.
class AccountStore {
public:
    static constexpr int defaultIterations = 200000;
    // A session lasts as long as padbench keeps a login, and a day more (the app's clock may differ).
    static constexpr qint64 sessionDays = 32;

    struct PasswordHash {
        QByteArray salt; // empty: no password
        QByteArray hash;
        int iterations = 0;
    };
    struct Account {
        qint64 id = 0;
        QString phone;
        PasswordHash password;
    };

    // `iterations`: the PBKDF2 rounds of passwords set from now on (tests take fewer).
    explicit AccountStore(QString file, int iterations = defaultIterations);

    bool load(QString* error);
    // Loads the file again when another process (a second service, --set-password) has changed it.
    void refresh();

    [[nodiscard]] const Account* find(const QString& phone) const;
    // The account of this number, registered now if it has none yet.
    const Account& findOrRegister(const QString& phone);

    [[nodiscard]] int iterations() const { return m_iterations; }
    // A new salt and the hash of `password` with it.
    [[nodiscard]] static PasswordHash hashPassword(const QString& password, int iterations);
    // Whether `password` is the one of `stored`. Without a stored password it does the same work and
    // says no, so that the time taken does not tell which numbers have a password.
    [[nodiscard]] static bool matches(const QString& password, const PasswordHash& stored, int iterations);

    // Sets (or replaces) the password, registering the number if needed.
    bool setPassword(const QString& phone, const PasswordHash& password, QString* error);
    bool setPassword(const QString& phone, const QString& password, QString* error);

    // A new session of `phone`: its token (random, 256 bits, as 64 hex digits).
    QByteArray startSession(const QString& phone, const QDateTime& now);
    // The number whose session `token` is, while it lasts.
    [[nodiscard]] std::optional<QString> sessionPhone(const QByteArray& token, const QDateTime& now) const;
    void endSession(const QByteArray& token);
    // Ends every session of `phone` (its password was reset).
    void endSessionsOf(const QString& phone);

private:
    struct Session {
        QString phone;
        QDateTime started;
    };

    bool _save(QString* error);
    void _saveOrSay();
    [[nodiscard]] static QByteArray _tokenHash(const QByteArray& token);

    QString m_file;
    int m_iterations;
    QMap<QString, Account> m_accounts;
    QHash<QByteArray, Session> m_sessions; // by the token's hash
    qint64 m_nextId = 1;
    QDateTime m_loadedVersion; // modification time of the file as last read or written
};
