#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The stick check's time: milliseconds on a monotonic clock, and one wake-up call at a time (the
// end of a centre window). The app uses SteadyStickClock; a test moves the time by hand, so a 3 s
// window is checked without waiting for it.
class StickClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] virtual qint64 nowMs() const = 0;
    // Asks for woke() once nowMs() has reached `atMs`; replaces an earlier request.
    virtual void wakeAt(qint64 atMs) = 0;
    virtual void cancelWake() = 0;

signals:
    void woke();
};

class SteadyStickClock : public StickClock {
    Q_OBJECT
public:
    explicit SteadyStickClock(QObject* parent = nullptr);

    [[nodiscard]] qint64 nowMs() const override { return m_elapsed.elapsed(); }
    void wakeAt(qint64 atMs) override;
    void cancelWake() override { m_timer.stop(); }

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    qint64 m_wakeAt = 0;
};
