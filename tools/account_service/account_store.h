#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

// The accounts of the local service, kept in a JSON file. Passwords are stored only as salted
// PBKDF2-SHA256 hashes.
class AccountStore {
public:
    struct Account {
        qint64 id = 0;
        QString phone;
        QByteArray salt; // empty: no password set (the account logs in with SMS codes only)
        QByteArray passwordHash;
        int iterations = 0;
    };

    explicit AccountStore(QString file);

    bool load(QString* error);
    // Loads the file again when another process (--set-password) has changed it.
    void refresh();

    [[nodiscard]] const Account* find(const QString& phone) const;
    // The account of this number, registered now if it has none yet.
    const Account& findOrRegister(const QString& phone);

    // Sets (or replaces) the password, registering the number if needed.
    bool setPassword(const QString& phone, const QString& password, QString* error);
    [[nodiscard]] bool checkPassword(const QString& phone, const QString& password) const;

private:
    bool _save(QString* error);

    QString m_file;
    QMap<QString, Account> m_accounts;
    qint64 m_nextId = 1;
    QDateTime m_loadedVersion; // modification time of the file as last read or written
};
