#pragma once

#include <QString>
#include <QStringList>

// Makes a private CA and a TLS server certificate signed by it, in this process (OpenSSL's
// libcrypto; no program is run):
//   <dir>/ca.pem       the CA certificate, the one that clients add to their trusted CAs
//   <dir>/server.pem   the server certificate, valid for the given host names and IP addresses
//   <dir>/server.key   its private key (PKCS#8, owner-only permissions)
// Both keys are ECDSA P-256 and both certificates SHA-256 signed. The CA may issue only for the
// given names (name constraints), and its private key never leaves memory: it is thrown away once
// the server certificate is signed, so nothing else can ever be issued under a CA that a client
// has been told to trust. Synchronous (a few milliseconds): meant for a service's start-up and for
// test set-up.
class CertificateMaker {
public:
    static bool make(const QString& dir, const QStringList& names, QString* error);

    [[nodiscard]] static QString caPath(const QString& dir);
    [[nodiscard]] static QString certificatePath(const QString& dir);
    [[nodiscard]] static QString keyPath(const QString& dir);
};
