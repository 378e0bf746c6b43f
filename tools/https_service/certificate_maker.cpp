/*
 * Builds a small two-level certificate chain by running the openssl command step by step. make()
 * creates a self-signed CA, writes the extensions for the server certificate, creates the server
 * key with a signing request, and has the CA sign it. Each step reads files left by the ones
 * before, so their order is fixed and the first failure ends the run. Intermediate files live in a
 * temporary folder, while the results go to the paths that the path helpers return.
 */
#include "certificate_maker.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

bool runOpenssl(const QStringList& arguments, QString* error) {
    QProcess openssl;
    // Joins standard error to the output, so that readAll() below picks up openssl's own messages.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // A program that is not installed fails in waitForStarted(); one that hangs is given up after
    // 60 seconds.
    if (!openssl.waitForStarted() || !openssl.waitForFinished(60000)) {
        if (error) {
            *error = QStringLiteral("could not run openssl: ") + openssl.errorString();
        }
        return false;
    }
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("openssl %1 failed: %2")
                         .arg(arguments.value(0), QString::fromLocal8Bit(openssl.readAll()).trimmed());
        }
        return false;
    }
    return true;
}

QString subjectAltNames(const QStringList& names) {
    QStringList entries;
    for (const QString& name : names) {
        const bool isAddress = !QHostAddress(name).isNull();
        entries << (isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + name;
    }
    return entries.join(QLatin1Char(','));
}

// "-nodes" leaves the key without a passphrase; otherwise openssl would ask for one and the
// service would need it to load the key.
const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                           QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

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

// Existing results in dir are replaced. error may be null here.
bool CertificateMaker::make(const QString& dir, const QStringList& names, QString* error) {
    // names must have an entry, as the first one becomes the certificate's common name.
    if (names.isEmpty() || !QDir().mkpath(dir)) {
        if (error) {
            *error = QStringLiteral("cannot create %1").arg(dir);
        }
        return false;
    }
    // Deleted with its contents when make() returns, on failure too. This is what discards the CA
    // key.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error) {
            *error = work.errorString();
        }
        return false;
    }
    const QString caKey = work.filePath(QStringLiteral("ca.key"));
    const QString request = work.filePath(QStringLiteral("server.csr"));
    const QString extensions = work.filePath(QStringLiteral("server.ext"));

    if (!runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                        QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), caPath(dir),
                                    QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                                    QStringLiteral("/CN=padbench local account service CA"), QStringLiteral("-addext"),
                                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                    error)) {
        return false;
    }

    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error) {
            *error = ext.errorString();
        }
        return false;
    }
    // Passed to the signing step in a file, because "openssl x509 -req" does not take extensions
    // over from the request by default. CA:FALSE keeps the server certificate from signing others.
    ext.write("basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=" +
              subjectAltNames(names).toUtf8() + "\n");
    // Closing flushes the text to disk before openssl reads it.
    ext.close();

    // The key file is created owner-only: openssl honours the umask, which may be generous.
    QFile::remove(keyPath(dir));
    QFile key(keyPath(dir));
    if (!key.open(QIODevice::WriteOnly) || !key.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        if (error) {
            *error = key.errorString();
        }
        return false;
    }
    // openssl writes into this existing empty file, which keeps its owner-only permissions.
    key.close();

    if (!runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                        QStringList{QStringLiteral("-keyout"), keyPath(dir), QStringLiteral("-out"), request,
                                    QStringLiteral("-subj"), QStringLiteral("/CN=") + names.first()},
                    error)) {
        return false;
    }
    // The shift drops one of 64 random bits, so the top bit is clear and the serial stays positive
    // within 8 bytes: 0xffffffffffffffff would become 0x7fffffffffffffff. Giving it here spares
    // openssl a serial file.
    const QString serial = QStringLiteral("0x") + QString::number(QRandomGenerator::system()->generate64() >> 1, 16);
    return runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                       QStringLiteral("-CA"), caPath(dir), QStringLiteral("-CAkey"), caKey,
                       QStringLiteral("-set_serial"), serial, QStringLiteral("-days"), QStringLiteral("825"),
                       QStringLiteral("-sha256"), QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
                       certificatePath(dir)},
                      error);
}
