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

QByteArray randomBytes(qsizetype words) {
    QByteArray bytes(words * 4, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), words);
    return bytes;
}

} // namespace

AccountStore::AccountStore(QString file, int iterations) : m_file(std::move(file)), m_iterations(iterations) {}

bool AccountStore::load(QString* error) {
    QFile file(m_file);
    m_accounts.clear();
    m_sessions.clear();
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
        account.password.salt = QByteArray::fromBase64(object.value(QLatin1String("salt")).toString().toLatin1());
        account.password.hash =
            QByteArray::fromBase64(object.value(QLatin1String("passwordHash")).toString().toLatin1());
        account.password.iterations = object.value(QLatin1String("iterations")).toInt();
        if (!account.phone.isEmpty()) {
            m_accounts.insert(account.phone, account);
            m_nextId = qMax(m_nextId, account.id + 1);
        }
    }
    for (const QJsonValue& entry : root.value(QLatin1String("sessions")).toArray()) {
        const QJsonObject object = entry.toObject();
        const QByteArray hash = QByteArray::fromBase64(object.value(QLatin1String("tokenHash")).toString().toLatin1());
        const QDateTime started =
            QDateTime::fromMSecsSinceEpoch(object.value(QLatin1String("started")).toInteger(), Qt::UTC);
        const QString phone = object.value(QLatin1String("phone")).toString();
        if (!hash.isEmpty() && !phone.isEmpty())
            m_sessions.insert(hash, Session{phone, started});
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
        it = m_accounts.insert(phone, Account{m_nextId++, phone, {}});
        _saveOrSay();
    }
    return it.value();
}

AccountStore::PasswordHash AccountStore::hashPassword(const QString& password, int iterations) {
    PasswordHash result;
    result.salt = randomBytes(4);
    result.iterations = iterations;
    result.hash = derive(password, result.salt, iterations);
    return result;
}

bool AccountStore::matches(const QString& password, const PasswordHash& stored, int iterations) {
    if (stored.salt.isEmpty() || stored.iterations <= 0) {
        (void)derive(password, QByteArray(16, '\0'), iterations);
        return false;
    }
    return sameBytes(derive(password, stored.salt, stored.iterations), stored.hash);
}

bool AccountStore::setPassword(const QString& phone, const PasswordHash& password, QString* error) {
    findOrRegister(phone);
    m_accounts[phone].password = password;
    return _save(error);
}

bool AccountStore::setPassword(const QString& phone, const QString& password, QString* error) {
    return setPassword(phone, hashPassword(password, m_iterations), error);
}

QByteArray AccountStore::startSession(const QString& phone, const QDateTime& now) {
    const QByteArray token = randomBytes(8).toHex();
    // Sessions that have run out go whenever a new one is written.
    m_sessions.removeIf(
        [&now](QHash<QByteArray, Session>::iterator it) { return it->started.daysTo(now) >= sessionDays; });
    m_sessions.insert(_tokenHash(token), Session{phone, now});
    _saveOrSay();
    return token;
}

std::optional<QString> AccountStore::sessionPhone(const QByteArray& token, const QDateTime& now) const {
    if (token.isEmpty())
        return std::nullopt;
    const auto it = m_sessions.constFind(_tokenHash(token));
    if (it == m_sessions.constEnd() || it->started.daysTo(now) >= sessionDays || !find(it->phone))
        return std::nullopt;
    return it->phone;
}

void AccountStore::endSession(const QByteArray& token) {
    if (m_sessions.remove(_tokenHash(token)) > 0)
        _saveOrSay();
}

void AccountStore::endSessionsOf(const QString& phone) {
    if (m_sessions.removeIf([&phone](QHash<QByteArray, Session>::iterator it) { return it->phone == phone; }) > 0)
        _saveOrSay();
}

QByteArray AccountStore::_tokenHash(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

void AccountStore::_saveOrSay() {
    QString error;
    if (!_save(&error)) {
        std::fprintf(stderr, "Could not save the accounts: %s\n", qPrintable(error));
    }
}

bool AccountStore::_save(QString* error) {
    QJsonArray accounts;
    for (const Account& account : std::as_const(m_accounts)) {
        QJsonObject object{{QStringLiteral("id"), account.id}, {QStringLiteral("phone"), account.phone}};
        if (!account.password.salt.isEmpty()) {
            object.insert(QStringLiteral("salt"), QString::fromLatin1(account.password.salt.toBase64()));
            object.insert(QStringLiteral("passwordHash"), QString::fromLatin1(account.password.hash.toBase64()));
            object.insert(QStringLiteral("iterations"), account.password.iterations);
        }
        accounts.append(object);
    }
    QJsonArray sessions;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it) {
        sessions.append(QJsonObject{{QStringLiteral("tokenHash"), QString::fromLatin1(it.key().toBase64())},
                                    {QStringLiteral("phone"), it->phone},
                                    {QStringLiteral("started"), it->started.toMSecsSinceEpoch()}});
    }
    const QJsonObject root{{QStringLiteral("nextId"), m_nextId},
                           {QStringLiteral("accounts"), accounts},
                           {QStringLiteral("sessions"), sessions}};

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
