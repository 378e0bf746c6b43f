#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// What the screen tests need beyond QML: moving the virtual pads and reading a QR code back.
class TestSupport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sets a raw axis value (-32768..32767) of a virtual pad.
    Q_INVOKABLE bool setAxis(int pad, int axis, int value);
    // The text of the QR code in `image` (dark modules on a transparent background), or "".
    Q_INVOKABLE QString decodeQr(const QImage& image);
};
