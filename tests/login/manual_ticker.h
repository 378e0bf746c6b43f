#pragma once

#include "routes/login/ticker.h"

// A beat the test gives by hand: fire() stands for one second passing, and does nothing while the
// ticker is stopped, as a stopped timer would.
class ManualTicker : public Ticker {
    Q_OBJECT
public:
    using Ticker::Ticker;

    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }

    void fire(int seconds = 1) {
        for (int i = 0; i < seconds && m_active; ++i)
            emit ticked();
    }

private:
    bool m_active = false;
};
