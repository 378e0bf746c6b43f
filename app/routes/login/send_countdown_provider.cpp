#include "send_countdown_provider.h"

#include "second_ticker.h"

namespace {

const QString idleLabel = QStringLiteral("发送验证码");

QString waitLabel(int secondsLeft) {
    return QString::number(secondsLeft) + QStringLiteral("S后重新获取");
}

} // namespace

SendCountdownProvider::SendCountdownProvider(Ticker* ticker, QObject* parent)
    : QObject(parent), m_ticker(ticker ? ticker : new SecondTicker(this)), m_sendLabel(idleLabel) {
    m_ticker->setParent(this);
    connect(m_ticker, &Ticker::ticked, this, &SendCountdownProvider::tick);
}

void SendCountdownProvider::start() {
    setCanSend(false);
    setSendLabel(waitLabel(seconds));
    setCounter(1);
    m_ticker->stop();
    m_ticker->start();
}

void SendCountdownProvider::tick() {
    if (m_counter == 0) {
        return; // a beat that was already on its way when the countdown ended
    }
    if (m_counter >= seconds) {
        m_ticker->stop();
        setSendLabel(idleLabel);
        setCanSend(true);
        setCounter(0);
        return;
    }
    setSendLabel(waitLabel(seconds - m_counter));
    setCounter(m_counter + 1);
}

void SendCountdownProvider::setSendLabel(const QString& label) {
    if (label == m_sendLabel)
        return;
    m_sendLabel = label;
    emit sendLabelChanged();
}

void SendCountdownProvider::setCanSend(bool canSend) {
    if (canSend == m_canSend)
        return;
    m_canSend = canSend;
    emit canSendChanged();
}

void SendCountdownProvider::setCounter(int counter) {
    if (counter == m_counter)
        return;
    m_counter = counter;
    emit counterChanged();
}
