#include "common/app_exit.h"
#include "common/network/account_client.h"
#include "common/network/korvan_net.h"
#include "common/platform/render_loop.h"
#include "settings.h"
#include "ui/app_start.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PadbenchPlugin)

int main(int argc, char* argv[]) {
    chooseRenderLoop();
    // QApplication rather than QGuiApplication: the chart component of the pace page needs it.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(settings::appId));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // SIGTERM and SIGINT end the app as its exit action does, samplers included.
    ExitOnSignals exitOnSignals;
    AppStart start(makeAccountClient, accountClientIsLocal());
    if (!start.start())
        return 1;
    return QApplication::exec();
}
