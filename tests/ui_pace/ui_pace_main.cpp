#include "pace_test_support.h"
#include "providers/gamepad_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "ui/main_app.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

// The app-wide objects as main() builds them, and the pace tests' helper as PaceSupport.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        gamepad = std::make_unique<GamepadProvider>();
        theme = std::make_unique<ThemeProvider>();
        language = std::make_unique<LanguageProvider>();
        mainApp = std::make_unique<MainApp>(gamepad.get(), theme.get(), language.get(), false);
        registerMainApp(mainApp.get());
        qmlRegisterSingletonInstance("PadbenchPaceTest", 1, 0, "PaceSupport", &support);
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() {
        mainApp.reset();
        gamepad.reset();
    }

private:
    std::unique_ptr<GamepadProvider> gamepad;
    std::unique_ptr<ThemeProvider> theme;
    std::unique_ptr<LanguageProvider> language;
    std::unique_ptr<MainApp> mainApp;
    PaceTestSupport support;
};

int main(int argc, char** argv) {
    // The chart component needs a QApplication.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_ui_pace", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "ui_pace_main.moc"
