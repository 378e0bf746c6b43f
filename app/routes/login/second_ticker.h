#pragma once

#include "ticker.h"

#include <QTimer>

// The app's beat: a timer on the calling thread that fires every second while started.
class SecondTicker : public Ticker {
    Q_OBJECT
public:
    explicit SecondTicker(QObject* parent = nullptr);

    void start() override;
    void stop() override;
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
