#pragma once

// The stick check page's holder as QML knows it. The page creates its holder itself and hands it
// the app (StickCheckProvider { app: App }), from which it takes the pad under test.

#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "ui/main_app.h"

#include <QPointer>
#include <QtQml/qqml.h>

struct StickCheckStickForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckStick)
    QML_NAMED_ELEMENT(StickCheckStick)
    QML_UNCREATABLE("Reached as StickCheckProvider.left and .right")
};

struct StickDeadZoneForeign {
    Q_GADGET
    QML_FOREIGN(StickDeadZone)
    QML_NAMED_ELEMENT(StickDeadZone)
    QML_UNCREATABLE("Reached as StickCheckStick.deadZone")
};

struct StickSnapbackForeign {
    Q_GADGET
    QML_FOREIGN(StickSnapback)
    QML_NAMED_ELEMENT(StickSnapback)
    QML_UNCREATABLE("Reached as StickCheckStick.snapback")
};

struct StickCheckTriggerForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckTrigger)
    QML_NAMED_ELEMENT(StickCheckTrigger)
    QML_UNCREATABLE("Reached as StickCheckProvider.leftTrigger and .rightTrigger")
};

// Any holder of both sticks: the page's, or the one that shows a stored run of the history.
struct StickCheckProviderBaseForeign {
    Q_GADGET
    QML_FOREIGN(StickCheckProvider)
    QML_NAMED_ELEMENT(StickCheckHolder)
    QML_UNCREATABLE("The page makes a StickCheckProvider; the history view's holder is App.history.openedStick")
};

// The holder on the app's pad under test, listening from the moment `app` is set.
class AppStickCheckProvider : public StickCheckProvider {
    Q_OBJECT
    QML_NAMED_ELEMENT(StickCheckProvider)
    Q_PROPERTY(MainApp* app READ app WRITE setApp NOTIFY appChanged)
public:
    explicit AppStickCheckProvider(QObject* parent = nullptr) : StickCheckProvider(nullptr, nullptr, parent) {}

    [[nodiscard]] MainApp* app() const { return m_app; }
    void setApp(MainApp* app) {
        if (m_app == app || !app)
            return;
        m_app = app;
        setPad(app->padUnderTest());
        app->runHistory()->watchStickCheck(this);
        emit appChanged();
    }

signals:
    void appChanged();

private:
    QPointer<MainApp> m_app;
};
