#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The test pages of the test screen. QML reaches enum keys only when they start with a capital,
// so the screens read the values through the constant properties of the singleton Routes.
class Routes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int pollrate READ pollrateValue CONSTANT)
    Q_PROPERTY(int resolution READ resolutionValue CONSTANT)
    Q_PROPERTY(int rumble READ rumbleValue CONSTANT)
    Q_PROPERTY(int stickCheck READ stickCheckValue CONSTANT)
    Q_PROPERTY(int buttons READ buttonsValue CONSTANT)
public:
    enum Route { pollrate, resolution, rumble, stickCheck, buttons };
    Q_ENUM(Route)

    using QObject::QObject;
    [[nodiscard]] static int pollrateValue() { return pollrate; }
    [[nodiscard]] static int resolutionValue() { return resolution; }
    [[nodiscard]] static int rumbleValue() { return rumble; }
    [[nodiscard]] static int stickCheckValue() { return stickCheck; }
    [[nodiscard]] static int buttonsValue() { return buttons; }
};
