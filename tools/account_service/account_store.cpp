#include "account_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr int hashIterations = 200000;
constexpr int hashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              hashBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

AccountStore::AccountStore(QString file) : m_file(std::move(file)) {}

bool AccountStore::load(QString* error) {
    QFile file(m_file);
    m_accounts.clear();
    m_nextId = 1;
    m_loadedVersion = QFileInfo(m_file).lastModified();
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = m_file + QStringLiteral(": ") + parseError.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    m_nextId = root.value(QLatin1String("nextId")).toInteger(1);
    for (const QJsonValue& entry : root.value(QLatin1String("accounts")).toArray()) {
        const QJsonObject object = entry.toObject();
        Account account;
        account.id = object.value(QLatin1String("id")).toInteger();
        account.phone = object.value(QLatin1String("phone")).toString();
        account.salt = QByteArray::fromBase64(object.value(QLatin1String("salt")).toString().toLatin1());
        account.passwordHash =
            QByteArray::fromBase64(object.value(QLatin1String("passwordHash")).toString().toLatin1());
        account.iterations = object.value(QLatin1String("iterations")).toInt();
        if (!account.phone.isEmpty()) {
            m_accounts.insert(account.phone, account);
            m_nextId = qMax(m_nextId, account.id + 1);
        }
    }
    return true;
}

void AccountStore::refresh() {
    if (QFileInfo(m_file).lastModified() == m_loadedVersion) {
        return;
    }
    QString error;
    if (!load(&error)) {
        std::fprintf(stderr, "Could not read the accounts again: %s\n", qPrintable(error));
    }
}

const AccountStore::Account* AccountStore::find(const QString& phone) const {
    const auto it = m_accounts.constFind(phone);
    return it == m_accounts.constEnd() ? nullptr : &it.value();
}

const AccountStore::Account& AccountStore::findOrRegister(const QString& phone) {
    auto it = m_accounts.find(phone);
    if (it == m_accounts.end()) {
        it = m_accounts.insert(phone, Account{m_nextId++, phone, {}, {}, 0});
        QString error;
        if (!_save(&error)) {
            std::fprintf(stderr, "Could not save the accounts: %s\n", qPrintable(error));
        }
    }
    return it.value();
}

bool AccountStore::setPassword(const QString& phone, const QString& password, QString* error) {
    findOrRegister(phone);
    Account& account = m_accounts[phone];
    account.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(account.salt.data()), 4);
    account.iterations = hashIterations;
    account.passwordHash = derive(password, account.salt, account.iterations);
    return _save(error);
}

bool AccountStore::checkPassword(const QString& phone, const QString& password) const {
    const Account* account = find(phone);
    if (!account || account->salt.isEmpty()) {
        // Same work as for a real account, so timing does not tell which numbers are registered.
        derive(password, QByteArray(16, '\0'), hashIterations);
        return false;
    }
    return sameBytes(derive(password, account->salt, account->iterations), account->passwordHash);
}

bool AccountStore::_save(QString* error) {
    QJsonArray accounts;
    for (const Account& account : m_accounts) {
        QJsonObject object{{QStringLiteral("id"), account.id}, {QStringLiteral("phone"), account.phone}};
        if (!account.salt.isEmpty()) {
            object.insert(QStringLiteral("salt"), QString::fromLatin1(account.salt.toBase64()));
            object.insert(QStringLiteral("passwordHash"), QString::fromLatin1(account.passwordHash.toBase64()));
            object.insert(QStringLiteral("iterations"), account.iterations);
        }
        accounts.append(object);
    }
    const QJsonObject root{{QStringLiteral("nextId"), m_nextId}, {QStringLiteral("accounts"), accounts}};

    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(root).toJson());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    m_loadedVersion = QFileInfo(m_file).lastModified();
    return true;
}
