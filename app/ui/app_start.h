#pragma once

#include "ui/main_app.h"

#include <QObject>

#include <memory>

class GamepadProvider;
class LanguageProvider;
class MainApp;
class QQmlApplicationEngine;
class QQuickWindow;
class ThemeProvider;

// The start of the app: the app-wide objects, the screens and the login gate, in an order that
// never leaves the user without a window. The window is shown first, waiting; the gate then reads
// the stored login (a slow or locked secret store takes its time without holding anything up) and
// its decision brings the first page.
class AppStart : public QObject {
    Q_OBJECT
public:
    // `accountClient` makes the login page's account client when a login page first needs one;
    // without it, the client talks to the service of the build settings. `localAccount`: that
    // client talks to the local account service.
    explicit AppStart(MainApp::AccountClientFactory accountClient = {}, bool localAccount = false,
                      QObject* parent = nullptr);
    // The screens go first (their holders unsubscribe), then the input worker is told to stop.
    ~AppStart() override;

    // Starts the input worker, loads the screens, shows the window and runs the login gate.
    // False when the screens could not be loaded.
    bool start();

    [[nodiscard]] MainApp* mainApp() const { return m_mainApp.get(); }
    [[nodiscard]] QQuickWindow* window() const { return m_window; }

private:
    MainApp::AccountClientFactory m_accountClient;
    bool m_localAccount;
    std::unique_ptr<GamepadProvider> m_gamepad;
    std::unique_ptr<ThemeProvider> m_theme;
    std::unique_ptr<LanguageProvider> m_language;
    std::unique_ptr<MainApp> m_mainApp;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};
