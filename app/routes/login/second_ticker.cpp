#include "second_ticker.h"

#include <chrono>

SecondTicker::SecondTicker(QObject* parent) : Ticker(parent) {
    m_timer.setInterval(std::chrono::seconds(1));
    connect(&m_timer, &QTimer::timeout, this, &Ticker::ticked);
}

void SecondTicker::start() {
    m_timer.start();
}

void SecondTicker::stop() {
    m_timer.stop();
}
