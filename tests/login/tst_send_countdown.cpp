// The send-code countdown, driven second by second by hand.
#include "catalogue/s.h"
#include "manual_ticker.h"
#include "routes/login/send_countdown_provider.h"

#include <QSignalSpy>
#include <QTest>

class TestSendCountdown : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load({QStringLiteral("zh"), QStringLiteral("CN")}); }
    void countdown_data();
    void countdown();
    void followsTheLanguage();
};

void TestSendCountdown::countdown_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("sendLabel");
    QTest::addColumn<bool>("canSend");
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("running");

    QTest::newRow("at once") << 0 << "60 秒后重新获取" << false << 1 << true;
    QTest::newRow("after 1 s") << 1 << "59 秒后重新获取" << false << 2 << true;
    QTest::newRow("after 59 s") << 59 << "1 秒后重新获取" << false << 60 << true;
    QTest::newRow("after 60 s") << 60 << "发送验证码" << true << 0 << false;
}

void TestSendCountdown::countdown() {
    QFETCH(int, seconds);
    QFETCH(QString, sendLabel);
    QFETCH(bool, canSend);
    QFETCH(int, counter);
    QFETCH(bool, running);

    auto* ticker = new ManualTicker;
    SendCountdownProvider countdown(ticker);
    QCOMPARE(countdown.sendLabel(), "发送验证码");
    QVERIFY(countdown.canSend());
    QSignalSpy labelChanges(&countdown, &SendCountdownProvider::sendLabelChanged);
    QSignalSpy canSendChanges(&countdown, &SendCountdownProvider::canSendChanged);

    countdown.start();
    ticker->fire(seconds);

    QCOMPARE(countdown.sendLabel(), sendLabel);
    QCOMPARE(countdown.canSend(), canSend);
    QCOMPARE(countdown.counter(), counter);
    QCOMPARE(ticker->isActive(), running);
    // The label changes once at the start and once every second; canSend only at start and end.
    QCOMPARE(labelChanges.size(), seconds + 1);
    QCOMPARE(canSendChanges.size(), canSend ? 2 : 1);
}

// A language switch relabels the button at once, in the middle of a countdown and after it.
void TestSendCountdown::followsTheLanguage() {
    auto* ticker = new ManualTicker;
    SendCountdownProvider countdown(ticker);
    countdown.start();
    ticker->fire(3);
    S::load({QStringLiteral("en"), {}});
    QCOMPARE(countdown.sendLabel(), "Resend in 57 s");
    ticker->fire(57);
    QCOMPARE(countdown.sendLabel(), "Send code");
    S::load({QStringLiteral("zh"), QStringLiteral("CN")});
    QCOMPARE(countdown.sendLabel(), "发送验证码");
}

QTEST_GUILESS_MAIN(TestSendCountdown)
#include "tst_send_countdown.moc"
