#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

// What the screen tests need beyond QML: moving the virtual pads and reading a QR code back.
class TestSupport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sets a raw axis value (-32768..32767) of a virtual pad.
    Q_INVOKABLE bool setAxis(int pad, int axis, int value);
    // Turns a stick of a virtual pad along a circle (raw axes xAxis and yAxis, radius in raw units),
    // `ticks` values at `rate` a second, `ticksPerTurn` a turn; false while another circle runs.
    Q_INVOKABLE bool circle(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn, int ticks, int rate);
    // Sets (or, with an empty value, removes) a variable of this process's environment, which
    // the sampler children started after it inherit.
    Q_INVOKABLE void setEnv(const QString& name, const QString& value);
    // Sampler processes that are children of this process and still alive.
    Q_INVOKABLE int samplerChildren() const;
    // The lines of the virtual pads' log (PADSHIM_LOG) so far.
    Q_INVOKABLE QStringList padLog() const;
    // The text of the QR code in `image` (dark modules on a transparent background), or "".
    Q_INVOKABLE QString decodeQr(const QImage& image);

private:
    // Taken at start: the tests change the environment for the children they start.
    const QString m_padLog = qEnvironmentVariable("PADSHIM_LOG");
};
