// Starts the input worker the way the app does and quits after the number of milliseconds given
// as the first argument: the process must end promptly and cleanly, whatever SDL is doing.
#include "providers/gamepad_provider.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lifeMs = argc > 1 ? QByteArray(argv[1]).toInt() : 300;
    auto* provider = new GamepadProvider(&app);
    QTimer::singleShot(lifeMs, &app, [&] {
        provider->dispose();
        app.quit();
    });
    return app.exec();
}
