#pragma once

// The button check page's holder as QML knows it. The page creates its holder itself and hands it
// the app (ButtonCheckProvider { app: App }), from which it takes the pad under test and the input
// worker's feed.

#include "history/run_history.h"
#include "routes/gamepad_test/buttons/providers/button_check_provider.h"
#include "ui/main_app.h"

#include <QPointer>
#include <QtQml/qqml.h>

struct ButtonCheckProviderBaseForeign {
    Q_GADGET
    QML_FOREIGN(ButtonCheckProvider)
    QML_ANONYMOUS
};

// The holder on the app's pad under test, listening from the moment `app` is set.
class AppButtonCheckProvider : public ButtonCheckProvider {
    Q_OBJECT
    QML_NAMED_ELEMENT(ButtonCheckProvider)
    Q_PROPERTY(MainApp* app READ app WRITE setApp NOTIFY appChanged)
public:
    explicit AppButtonCheckProvider(QObject* parent = nullptr) : ButtonCheckProvider(nullptr, nullptr, parent) {}

    [[nodiscard]] MainApp* app() const { return m_app; }
    void setApp(MainApp* app) {
        if (m_app == app || !app)
            return;
        m_app = app;
        setPad(app->padUnderTest());
        setFeed(app->gamepad()->stream());
        setCommands(app->gamepad()->commandChannel());
        app->runHistory()->watchButtonCheck(this);
        // The worker may announce its channel later.
        connect(app->gamepad(), &GamepadProvider::commandChannelReady, this,
                [this] { setCommands(m_app->gamepad()->commandChannel()); });
        emit appChanged();
    }

signals:
    void appChanged();

private:
    QPointer<MainApp> m_app;
};
