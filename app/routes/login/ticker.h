#pragma once

#include <QObject>

// A periodic one-second beat. The app uses SecondTicker; a test drives the beat by hand, so a
// countdown can be checked step by step without waiting for the clock.
class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

signals:
    // One second has passed since start() or the previous beat.
    void ticked();
};
