#pragma once

#include "routes/gamepad_test/stick_check/providers/stick_clock.h"

// Time that the test moves: advanceTo() wakes the holder once the requested time is reached,
// setTime() moves the time without waking anyone (as when a timer is late).
class ManualStickClock : public StickClock {
    Q_OBJECT
public:
    using StickClock::StickClock;

    [[nodiscard]] qint64 nowMs() const override { return m_now; }
    void wakeAt(qint64 atMs) override { m_wakeAt = atMs; }
    void cancelWake() override { m_wakeAt = -1; }

    [[nodiscard]] qint64 wakeTime() const { return m_wakeAt; }
    void setTime(qint64 ms) { m_now = ms; }
    void advanceTo(qint64 ms) {
        m_now = ms;
        if (m_wakeAt >= 0 && m_now >= m_wakeAt) {
            m_wakeAt = -1;
            emit woke();
        }
    }

private:
    qint64 m_now = 10'000;
    qint64 m_wakeAt = -1;
};
