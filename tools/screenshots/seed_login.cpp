// seed_login: stores a dummy login (token plus "loginTime") the way a successful login does, so
// that the next padbench start in the same session opens the test screen instead of the login
// page. Meant for throwaway sessions only (screenshots, start-up benchmark): run it inside
// tests/support/with-keyring, never against a real user's keyring.
#include "common/storage/storage_service.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString token = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("padbench-dummy-token");

    QTimer::singleShot(0, &app, [&app, token] {
        StorageService::saveToken(token, &app, [](bool saved) {
            if (!saved)
                std::fputs("seed_login: the token could not be stored\n", stderr);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    return QCoreApplication::exec();
}
