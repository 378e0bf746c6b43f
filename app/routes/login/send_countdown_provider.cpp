#include "send_countdown_provider.h"

#include "second_ticker.h"

#include "catalogue/s.h"

SendCountdownProvider::SendCountdownProvider(Ticker* ticker, QObject* parent)
    : QObject(parent), m_ticker(ticker ? ticker : new SecondTicker(this)), m_texts(new S(this)) {
    m_ticker->setParent(this);
    connect(m_ticker, &Ticker::ticked, this, &SendCountdownProvider::tick);
    // A new language relabels the button at once, also in the middle of a countdown.
    connect(m_texts, &S::textsChanged, this, &SendCountdownProvider::relabel);
    relabel();
}

void SendCountdownProvider::relabel() {
    setSendLabel(m_secondsLeft == 0 ? m_texts->sendCode() : m_texts->resendIn().arg(m_secondsLeft));
}

void SendCountdownProvider::start() {
    setCanSend(false);
    m_secondsLeft = seconds;
    relabel();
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
        m_secondsLeft = 0;
        relabel();
        setCanSend(true);
        setCounter(0);
        return;
    }
    m_secondsLeft = seconds - m_counter;
    relabel();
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
