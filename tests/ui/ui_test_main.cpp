#include "screen_check.h"
#include "screen_test_app.h"
#include "test_support.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

// The app-wide objects as main() builds them, shared by every test file; each test sets the
// theme and language it needs.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        MainApp* mainApp = app.create(false);
        mainApp->setSamplerProgram(QStringLiteral(STICKPROBE_PATH));
        support.setHistory(mainApp->runHistory());
        qmlRegisterSingletonInstance("PadbenchTest", 1, 0, "TestSupport", &support);
        qmlRegisterSingletonInstance("PadbenchTest", 1, 0, "ScreenCheck", &screenCheck);
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { app.reset(); }

private:
    ScreenCheck screenCheck;
    ScreenTestApp app;
    TestSupport support;
};

int main(int argc, char** argv) {
    // The chart component of the pace page needs a QApplication.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_ui_screens", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "ui_test_main.moc"
