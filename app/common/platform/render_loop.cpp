#include "render_loop.h"

#include <QByteArray>
#include <QtGlobal>

void chooseRenderLoop() {
#if defined(Q_OS_WIN) && defined(__MINGW32__)
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", QByteArrayLiteral("basic"));
#endif
}
