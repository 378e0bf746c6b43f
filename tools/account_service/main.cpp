// padbench-account-service: a local stand-in for the maker's account service, so that padbench can
// be tried end to end on one machine. Serves HTTPS on 127.0.0.1 only, with a certificate of its own.
#include "account_service.h"
#include "account_store.h"
#include "certificate_maker.h"
#include "https_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <thread>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

void say(const QString& line) {
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    // Output to a pipe is buffered in blocks; without the flush padbench would wait for a line
    // that is still in this process.
    std::fflush(stdout);
}

// Returns the exit code, so that main() can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "padbench-account-service: %s\n", qPrintable(message));
    return 1;
}

QString readPassword(const QString& phone) {
#ifdef Q_OS_UNIX
    // Piped input gets no prompt and no terminal changes, so a script can supply the password.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "Password for %s: ", qPrintable(phone));
        ::tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        // Turns off only the echo; line editing such as backspace keeps working.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    const QString password = QTextStream(stdin).readLine();
    // Echo has to come back before returning, because the setting belongs to the terminal and
    // outlives this process. The user's Enter was not echoed either, hence the extra line break.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return password;
#else
    std::fprintf(stderr, "Password for %s: ", qPrintable(phone));
    return QTextStream(stdin).readLine();
#endif
}

// The certificate made at an earlier start, or a new one when there is none or it runs out soon.
// Several services may share one data folder (two copies of padbench each start their own): the
// first one makes the certificate while the others wait for it.
bool ensureCertificate(const QString& dir, QList<QSslCertificate>& chain, QSslKey& key, QString* error) {
    // The folder has to exist first, since the lock file is created inside it.
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the folder ") + dir;
        return false;
    }
    // Held until the function returns, so the certificate and key are also read under the lock and
    // cannot come from two different runs of make().
    QLockFile lock(dir + QStringLiteral("/.lock"));
    // A lock file older than this may count as left over from a dead process, even if its process
    // id is in use again.
    lock.setStaleLockTime(60000);
    if (!lock.tryLock(60000)) {
        *error = QStringLiteral("cannot lock %1: %2")
                     .arg(dir, lock.error() == QLockFile::PermissionError ? QStringLiteral("the folder is not writable")
                                                                          : QStringLiteral("another service holds it"));
        return false;
    }
    chain = QSslCertificate::fromPath(CertificateMaker::certificatePath(dir), QSsl::Pem);
    // Needs ca.pem too, because clients verify against it. The week of margin keeps a service from
    // starting with a certificate about to expire: one with 5 days left is replaced, one with 8 is
    // kept.
    const bool usable = !chain.isEmpty() && QFile::exists(CertificateMaker::caPath(dir)) &&
                        chain.first().expiryDate() > QDateTime::currentDateTimeUtc().addDays(7);
    if (!usable) {
        // Goes to standard output ahead of the "listening|<port>" line, so a program reading that
        // output has to expect it.
        say(QStringLiteral("Making a certificate for this service in %1 ...").arg(dir));
        // The names cover the ways to address this machine locally. make() also creates a new CA,
        // so clients that trust the previous ca.pem need the new one.
        if (!CertificateMaker::make(
                dir, {QStringLiteral("127.0.0.1"), QStringLiteral("localhost"), QStringLiteral("::1")}, error)) {
            return false;
        }
        // Read again, as chain still holds the old certificate or nothing.
        chain = QSslCertificate::fromPath(CertificateMaker::certificatePath(dir), QSsl::Pem);
    }
    QFile keyFile(CertificateMaker::keyPath(dir));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = keyFile.fileName() + QStringLiteral(": ") + keyFile.errorString();
        return false;
    }
    // The algorithm must match the key type CertificateMaker requests. A mismatch gives a null
    // key, which the next check reports.
    key = QSslKey(&keyFile, QSsl::Ec);
    if (chain.isEmpty() || key.isNull()) {
        *error = QStringLiteral("the certificate in %1 cannot be read; remove the folder to make a new one").arg(dir);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("padbench-account-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local account service for trying padbench: SMS codes are printed here instead of sent."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8443)."),
                                        QStringLiteral("port"), QStringLiteral("8443"));
    const QCommandLineOption dataOption(
        QStringLiteral("data-dir"), QStringLiteral("Where accounts and the certificate are kept."),
        QStringLiteral("dir"), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QCommandLineOption passwordOption(
        QStringLiteral("set-password"),
        QStringLiteral("Set the password of an account (registering it if needed), read from standard input, "
                       "and quit."),
        QStringLiteral("phone"));
    // Started by padbench: the port goes to standard output as "listening|<port>" once the service
    // listens, each new code as "code|<phone>|<code>|<seconds it is valid>" (the pipe to padbench is
    // the only place a code goes), and the service ends when its standard input closes, that is when
    // padbench ends or dies.
    const QCommandLineOption forAppOption(QStringLiteral("for-app"),
                                          QStringLiteral("Serve the padbench that started this program (see above)."));
    parser.addOptions({portOption, dataOption, passwordOption, forAppOption});
    parser.process(app);

    const QDir data(parser.value(dataOption));
    // Accounts (phone numbers, password hashes) and the server's key are the user's alone.
    if (!data.exists()) {
        if (!QDir().mkpath(data.path()))
            return fail(QStringLiteral("cannot create the folder ") + data.path());
        QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    AccountStore accounts(data.filePath(QStringLiteral("accounts.json")));
    QString error;
    if (!accounts.load(&error)) {
        return fail(error);
    }

    if (parser.isSet(passwordOption)) {
        const QString phone = parser.value(passwordOption);
        const QString password = readPassword(phone);
        if (password.isEmpty()) {
            return fail(QStringLiteral("no password given"));
        }
        if (!accounts.setPassword(phone, password, &error)) {
            return fail(error);
        }
        say(QStringLiteral("Password set for %1.").arg(phone));
        return 0;
    }

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) { // 0: any free port
        return fail(QStringLiteral("not a port: ") + parser.value(portOption));
    }

    const QString tlsDir = data.filePath(QStringLiteral("tls"));
    QList<QSslCertificate> chain;
    QSslKey key;
    if (!ensureCertificate(tlsDir, chain, key, &error)) {
        return fail(error);
    }

    const bool forApp = parser.isSet(forAppOption);
    AccountService service(accounts);
    if (forApp) {
        service.setCodeSink([](const QString& phone, const QString& code, int validSeconds) {
            say(QStringLiteral("code|%1|%2|%3").arg(phone, code).arg(validSeconds));
        });
    }
    HttpsService server(HttpsService::AsyncHandler(
        [&service](const HttpRequest& request, HttpsService::Reply reply) { service.handle(request, std::move(reply)); }));
    if (!server.listen(chain, key, QHostAddress::LocalHost, static_cast<quint16>(port), &error)) {
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(error));
    }

    if (forApp) {
        std::thread([] {
            while (std::fgetc(stdin) != EOF) {
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }).detach();
        say(QStringLiteral("listening|%1").arg(server.port()));
        return QCoreApplication::exec();
    }

    const QString base = QStringLiteral("https://127.0.0.1:%1/").arg(server.port());
    say(QStringLiteral("padbench account service at %1 (accounts in %2)").arg(base, data.path()));
    say(QStringLiteral("SMS codes are printed here instead of being sent. Press Ctrl+C to stop."));
    say(QStringLiteral("To build padbench for this service:"));
    say(QStringLiteral("  cmake --preset dev -DPADBENCH_ACCOUNT_SERVICE_BASE=%1 -DPADBENCH_EXTRA_CA_CERTIFICATE=%2")
            .arg(base, CertificateMaker::caPath(tlsDir)));
    say(QStringLiteral("  cmake --build --preset dev"));
    say(QStringLiteral("For password login: padbench-account-service --set-password <phone>"));
    return QCoreApplication::exec();
}
