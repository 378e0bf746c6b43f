#include "certificate_maker.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace {

template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;
using Memory = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

constexpr long kCaDays = 3650;
constexpr long kServerDays = 825;

// The failure with libcrypto's own reason, and its error queue emptied.
bool fail(QString* error, const QString& what) {
    QString reason;
    if (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        reason = QStringLiteral(": ") + QString::fromLatin1(text);
    }
    ERR_clear_error();
    if (error)
        *error = QStringLiteral("cannot make the certificate (%1%2)").arg(what, reason);
    return false;
}

Key newKey() {
    return Key(EVP_EC_gen("P-256"));
}

// A random positive serial number of 63 bits, as the CA/Browser rules ask for at least 64 bits of
// randomness in total with the rest of the certificate.
bool setRandomSerial(X509* certificate) {
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> serial(BN_new());
    return serial && BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
           BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr;
}

bool setName(X509_NAME* name, const QString& commonName) {
    const QByteArray text = commonName.toUtf8();
    return X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(text.constData()),
                                      int(text.size()), -1, 0) == 1;
}

// A certificate of `subject` with `key`'s public half, valid from an hour ago (clocks differ a
// little) for `days`, not yet signed.
Certificate newCertificate(EVP_PKEY* key, const QString& subject, long days) {
    Certificate certificate(X509_new());
    if (!certificate || X509_set_version(certificate.get(), 2) != 1 || !setRandomSerial(certificate.get()) ||
        !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 3600) ||
        !setName(X509_get_subject_name(certificate.get()), subject) || X509_set_pubkey(certificate.get(), key) != 1)
        return nullptr;
    return certificate;
}

// Adds the extensions, given as OpenSSL's configuration texts, with `issuer` as the signer.
bool addExtensions(X509* certificate, X509* issuer, const std::initializer_list<std::pair<int, QByteArray>>& extensions) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData()));
        if (!extension || X509_add_ext(certificate, extension.get(), -1) != 1)
            return false;
    }
    return true;
}

QByteArray pem(const std::function<int(BIO*)>& write) {
    Memory memory(BIO_new(BIO_s_mem()));
    if (!memory || write(memory.get()) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &data);
    return QByteArray(data, int(size));
}

bool writeFile(const QString& path, const QByteArray& content, bool ownerOnly, QString* error) {
    QSaveFile file(path);
    // Created owner-only before a byte of a key is written.
    if (!file.open(QIODevice::WriteOnly) ||
        (ownerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) || file.write(content) != content.size() ||
        !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// "IP:127.0.0.1" or "DNS:localhost" for each name; `constraint` adds the netmask that a name
// constraint needs for an address (the one address alone).
QByteArray altNames(const QStringList& names, bool constraint) {
    QStringList entries;
    for (const QString& name : names) {
        const QHostAddress address(name);
        if (address.isNull()) {
            entries << (constraint ? QStringLiteral("permitted;DNS:") : QStringLiteral("DNS:")) + name;
        } else if (!constraint) {
            entries << QStringLiteral("IP:") + address.toString();
        } else {
            const QString mask = address.protocol() == QAbstractSocket::IPv6Protocol
                                     ? QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")
                                     : QStringLiteral("255.255.255.255");
            entries << QStringLiteral("permitted;IP:") + address.toString() + u'/' + mask;
        }
    }
    return entries.join(u',').toUtf8();
}

} // namespace

QString CertificateMaker::caPath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("ca.pem"));
}

QString CertificateMaker::certificatePath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("server.pem"));
}

QString CertificateMaker::keyPath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("server.key"));
}

bool CertificateMaker::make(const QString& dir, const QStringList& names, QString* error) {
    if (names.isEmpty() || !QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    ERR_clear_error();

    QByteArray caPem;
    QByteArray serverPem;
    QByteArray serverKeyPem;
    {
        // The CA's key lives in this block only: freed (and its memory cleared by libcrypto) once
        // the server certificate is signed.
        const Key caKey = newKey();
        if (!caKey)
            return fail(error, QStringLiteral("CA key"));
        const Certificate ca = newCertificate(caKey.get(), QStringLiteral("padbench local account service CA"), kCaDays);
        if (!ca || X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) != 1 ||
            !addExtensions(ca.get(), ca.get(),
                           {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                            {NID_key_usage, "critical,keyCertSign,cRLSign"},
                            {NID_subject_key_identifier, "hash"},
                            {NID_name_constraints, "critical," + altNames(names, true)}}) ||
            X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0)
            return fail(error, QStringLiteral("CA certificate"));

        const Key serverKey = newKey();
        if (!serverKey)
            return fail(error, QStringLiteral("server key"));
        // The names are in the alternative names alone: a common name that is no host name is
        // never taken for one.
        const Certificate server =
            newCertificate(serverKey.get(), QStringLiteral("padbench local account service"), kServerDays);
        if (!server || X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) != 1 ||
            !addExtensions(server.get(), ca.get(),
                           {{NID_basic_constraints, "critical,CA:FALSE"},
                            {NID_key_usage, "critical,digitalSignature"},
                            {NID_ext_key_usage, "serverAuth"},
                            {NID_subject_key_identifier, "hash"},
                            {NID_authority_key_identifier, "keyid:always"},
                            {NID_subject_alt_name, altNames(names, false)}}) ||
            X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0)
            return fail(error, QStringLiteral("server certificate"));

        caPem = pem([&](BIO* out) { return PEM_write_bio_X509(out, ca.get()); });
        serverPem = pem([&](BIO* out) { return PEM_write_bio_X509(out, server.get()); });
        serverKeyPem = pem([&](BIO* out) {
            return PEM_write_bio_PrivateKey(out, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        if (caPem.isEmpty() || serverPem.isEmpty() || serverKeyPem.isEmpty())
            return fail(error, QStringLiteral("PEM"));
    }

    return writeFile(keyPath(dir), serverKeyPem, true, error) && writeFile(certificatePath(dir), serverPem, false, error) &&
           writeFile(caPath(dir), caPem, false, error);
}
