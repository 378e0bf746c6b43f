#pragma once

#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "ui/main_app.h"

#include <QObject>
#include <QQuickView>

// The object at a path of object properties from `from` ("body.pageIndex.page.provider"), null where
// a step finds none.
[[nodiscard]] QObject* findByProperty(QObject* from, const char* path);

// The benchmarks that drive the real screens: the app-wide objects made as the app makes them (a
// stored login assumed), and the test screen (GamepadTest.qml) in a window of its own, 900 x 800.
class TestScreen {
public:
    TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // Loads and shows the screen; false (with QML's errors on standard error) when it cannot load.
    bool show();

    [[nodiscard]] QQuickView& view() { return m_view; }
    [[nodiscard]] GamepadProvider& gamepad() { return m_gamepad; }

private:
    GamepadProvider m_gamepad;
    ThemeProvider m_theme;
    LanguageProvider m_language;
    MainApp m_mainApp;
    QQuickView m_view;
};
