#include "stick_clock.h"

SteadyStickClock::SteadyStickClock(QObject* parent) : StickClock(parent) {
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A timer may fire a little early; never report a wake-up before its time.
        if (m_wakeAt > nowMs())
            m_timer.start(static_cast<int>(m_wakeAt - nowMs()));
        else
            emit woke();
    });
}

void SteadyStickClock::wakeAt(qint64 atMs) {
    m_wakeAt = atMs;
    m_timer.start(static_cast<int>(qMax<qint64>(0, atMs - nowMs())));
}
