#include "pace_test_support.h"
#include "screen_check.h"
#include "screen_test_app.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

// The app-wide objects as main() builds them, and the pace tests' helper as PaceSupport.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        app.create(false);
        qmlRegisterSingletonInstance("PadbenchPaceTest", 1, 0, "PaceSupport", &support);
        qmlRegisterSingletonInstance("PadbenchTest", 1, 0, "ScreenCheck", &screenCheck);
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { app.reset(); }

private:
    ScreenCheck screenCheck;
    ScreenTestApp app;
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
