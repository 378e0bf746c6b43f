// Quick tests of the login page. The page's holder talks to a scripted account service on
// loopback over HTTPS, with a certificate made for the run and trusted only through its own CA.
#include "certificate_maker.h"
#include "common/network/korvan_net.h"
#include "fake_account_service.h"
#include "login_test_support.h"
#include "screen_check.h"
#include "screen_test_app.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

// The app-wide objects as main() builds them for a first start (the login page comes first), with
// the account client pointed at the fake service.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        QString error;
        if (!certificates.isValid() || !CertificateMaker::make(certificates.path(), {"127.0.0.1"}, &error))
            qFatal("cannot make the test certificates: %s", qPrintable(error));
        service = std::make_unique<FakeAccountService>();
        if (!service->start(certificates.path()))
            qFatal("the fake account service did not start");
        net = std::make_unique<KorvanNet>(
            service->baseAddress(), KorvanNet::caCertificatesFromFile(CertificateMaker::caPath(certificates.path())));

        app.create(true)->setAccountClient(net.get());

        support = std::make_unique<LoginTestSupport>(service.get(), net.get());
        qmlRegisterSingletonInstance("PadbenchLoginTest", 1, 0, "LoginTest", support.get());
        qmlRegisterSingletonInstance("PadbenchTest", 1, 0, "ScreenCheck", &screenCheck);
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { app.reset(); }

private:
    ScreenCheck screenCheck;
    QTemporaryDir certificates;
    std::unique_ptr<FakeAccountService> service;
    std::unique_ptr<KorvanNet> net;
    ScreenTestApp app;
    std::unique_ptr<LoginTestSupport> support;
};

int main(int argc, char** argv) {
    // The chart component of the pace page (on the test screen) needs a QApplication.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_ui_login", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "login_test_main.moc"
