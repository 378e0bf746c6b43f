#pragma once

#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "ui/main_app.h"

#include <memory>

// The app-wide objects of the screen tests, as main() builds them: made once the test application
// exists and registered as the QML singleton App; reset() takes the screens' side down before the
// input worker.
class ScreenTestApp {
public:
    MainApp* create(bool needsLogin) {
        gamepad = std::make_unique<GamepadProvider>();
        theme = std::make_unique<ThemeProvider>();
        language = std::make_unique<LanguageProvider>();
        mainApp = std::make_unique<MainApp>(gamepad.get(), theme.get(), language.get(), needsLogin);
        registerMainApp(mainApp.get());
        return mainApp.get();
    }
    void reset() {
        mainApp.reset();
        gamepad.reset();
    }

private:
    std::unique_ptr<GamepadProvider> gamepad;
    std::unique_ptr<ThemeProvider> theme;
    std::unique_ptr<LanguageProvider> language;
    std::unique_ptr<MainApp> mainApp;
};
