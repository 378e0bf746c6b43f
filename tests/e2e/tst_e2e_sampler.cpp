// The sampler's lifetime end to end: killed mid-run, and ended with its app.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QtTest>

#include <csignal>
#include <optional>

class TestE2eSampler : public EndToEndCase {
    Q_OBJECT

private slots:
    // A sampler killed mid-run: the page says so, keeps its rows and reads Begin again; the next
    // Begin starts over.
    void samplerKilledMidRun() {
        step(QStringLiteral("a slow run starts"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("20")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}}));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return rowsFilled(); }));

        step(QStringLiteral("the sampler is killed"));
        const QList<qint64> running = samplers();
        QCOMPARE(running.size(), 1);
        QCOMPARE(::kill(pid_t(running.first()), SIGKILL), 0);
        QVERIFY(waitForConsole(QStringLiteral("samplerCrashed")));
        QVERIFY(waitForNotice());
        QVERIFY(waitUntil([&] { return shows(ui::begin); }));
        // The rows so far stay.
        QVERIFY(rowsFilled());

        step(QStringLiteral("Begin starts over"));
        QVERIFY(press(ui::begin));
        QVERIFY(
            QTest::qWaitFor([&] { return console().count(QStringLiteral("Start subTask[duration]")) == 2; }, 30000));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return !shows(ui::begin); }));
    }

    // The app ended from outside during a run, by SIGTERM (as a logout does) or SIGKILL: no sampler
    // goes on polling. SIGTERM is a normal exit.
    void samplerEndsWithItsApp_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }

    void samplerEndsWithItsApp() {
        QFETCH(int, signal);
        step(QStringLiteral("a run with still pads"));
        QVERIFY(startApp(kStillPads));
        QVERIFY(reachTestScreen());
        dismissNotice();
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        const QList<qint64> running = samplers();
        QCOMPARE(running.size(), 1);

        step(QStringLiteral("the app gets the signal"));
        QCOMPARE(::kill(pid_t(m_session.pid()), signal), 0);
        const std::optional<int> code = m_session.waitForExit(30000);
        if (signal == SIGTERM) {
            QVERIFY(code.has_value());
            QCOMPARE(*code, 0);
            // The input worker and the running sampler's output reader had ended as well when
            // main() returned.
            const std::optional<QStringList> threads = appThreadsAtExit();
            QVERIFY2(threads.has_value(), "main() did not return");
            QVERIFY2(threads->isEmpty(), qPrintable(threads->join(QStringLiteral(", "))));
        }
        QVERIFY(QTest::qWaitFor([&] { return ended(running.first()); }, 20000));
    }
};

QTEST_GUILESS_MAIN(TestE2eSampler)
#include "tst_e2e_sampler.moc"
