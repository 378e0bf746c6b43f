#pragma once

#include <QObject>
#include <QString>

class S;
class Ticker;

// The send-code button of the login page: its label and whether a code may be requested now.
// After a code has gone out, start() runs a 60-second countdown: the label reads "60 秒后重新获取" at
// once, 59 after one second, down to 1 after 59 seconds, and after 60 seconds "发送验证码" again
// with canSend back to true (the catalogue's sendCode and resendIn, in the current language). The countdown is stopped with the holder.
class SendCountdownProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY sendLabelChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    // Seconds into the running countdown, 1 to 60; 0 while none runs.
    Q_PROPERTY(int counter READ counter NOTIFY counterChanged)
public:
    static constexpr int seconds = 60;

    // `ticker` beats once a second and becomes this holder's child; without one the holder makes
    // a SecondTicker of its own.
    explicit SendCountdownProvider(Ticker* ticker = nullptr, QObject* parent = nullptr);

    [[nodiscard]] QString sendLabel() const { return m_sendLabel; }
    [[nodiscard]] bool canSend() const { return m_canSend; }
    [[nodiscard]] int counter() const { return m_counter; }

    // Starts the countdown (again from 60 when one is running).
    Q_INVOKABLE void start();

signals:
    void sendLabelChanged();
    void canSendChanged();
    void counterChanged();

private:
    void tick();
    void relabel();
    void setSendLabel(const QString& label);
    void setCanSend(bool canSend);
    void setCounter(int counter);

    Ticker* m_ticker;
    S* m_texts;
    QString m_sendLabel;
    int m_secondsLeft = 0;
    bool m_canSend = true;
    int m_counter = 0;
};
