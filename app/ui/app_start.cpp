#include "ui/app_start.h"

#include "common/login_gate.h"
#include "common/settings_preferences.h"
#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "providers/preferences_keeper.h"
#include "ui/main_app.h"
#include "ui/window_manager.h"
#include "settings.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

AppStart::AppStart(MainApp::AccountClientFactory accountClient, bool localAccount, QObject* parent)
    : QObject(parent), m_accountClient(std::move(accountClient)),
      m_localAccount(m_accountClient ? localAccount : settings::accountServiceBase[0] == '\0') {}

AppStart::~AppStart() {
    m_engine.reset();
    if (m_gamepad)
        m_gamepad->dispose();
}

bool AppStart::start() {
    // The input worker starts before the first screen, so the controllers are read from the first
    // moment, also while the login page is shown.
    m_gamepad = std::make_unique<GamepadProvider>();
    m_theme = std::make_unique<ThemeProvider>();
    m_language = std::make_unique<LanguageProvider>();
    // The language and theme the user chose last (else the system's language), before any screen.
    uiPreferences::restore(*m_theme, *m_language);
    uiPreferences::keep(*m_theme, *m_language);
    m_mainApp = std::make_unique<MainApp>(m_gamepad.get(), m_theme.get(), m_language.get());
    m_mainApp->setAccountClientFactory(m_accountClient);
    m_mainApp->setLocalAccount(m_localAccount);
    registerMainApp(m_mainApp.get());

    // Every step of the gate is asynchronous: the window draws and answers while it runs. It starts
    // before the screens are loaded, so that the keyring's answer (several D-Bus round trips) comes
    // sooner once the event loop runs.
    LoginGate::run(this, [this](LoginGate::Decision decision) {
        m_mainApp->decide(decision.needsLogin, decision.secretStoreFailed, decision.secretStoreTimedOut, decision.token);
    });

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Padbench/ui/MainApp.qml")));
    m_window =
        m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    initializeWindowManager(m_window);
    return true;
}
