#include "common/login_gate.h"
#include "common/network/korvan_net.h"
#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "ui/main_app.h"
#include "ui/window_manager.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

int main(int argc, char* argv[]) {
    // QApplication rather than QGuiApplication: the chart component of the pace page needs it.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    std::unique_ptr<GamepadProvider> gamepad;
    std::unique_ptr<ThemeProvider> theme;
    std::unique_ptr<LanguageProvider> language;
    // The account client of the login page: the service and the extra trusted CA of the build
    // settings. It outlives the screens, whose login holder uses it.
    std::unique_ptr<KorvanNet> accountClient;
    std::unique_ptr<MainApp> mainApp;
    std::unique_ptr<QQmlApplicationEngine> engine;

    LoginGate::run(&app, [&](LoginGate::Decision decision) {
        const bool needsLogin = decision.needsLogin;
        // The input worker starts before the first screen, so the controllers are read from the
        // first moment, also while the login page is shown.
        gamepad = std::make_unique<GamepadProvider>();
        theme = std::make_unique<ThemeProvider>();
        language = std::make_unique<LanguageProvider>();
        mainApp = std::make_unique<MainApp>(gamepad.get(), theme.get(), language.get(), needsLogin);
        if (needsLogin) {
            accountClient = std::make_unique<KorvanNet>();
            mainApp->setAccountClient(accountClient.get());
        }
        registerMainApp(mainApp.get());

        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Padbench/ui/MainApp.qml")));
        auto* window = engine->rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        if (!window) {
            QCoreApplication::exit(1);
            return;
        }
        initializeWindowManager(window);
    });

    const int code = QApplication::exec();
    // The screens go first (their holders unsubscribe), then the worker is told to stop.
    engine.reset();
    if (gamepad)
        gamepad->dispose();
    return code;
}
