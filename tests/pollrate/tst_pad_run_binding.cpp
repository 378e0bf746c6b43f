// A report-rate run and the pad under test: Begin names the pad to the sampler, the pad stays the
// pad under test while the run goes, and its unplugging stops the run with the rows so far kept.
#include "fake_sampler.h"
#include "models/gamepad_model.h"
#include "providers/pad_run_binding.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_method_binding.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include <QtTest>

namespace {

PadState padA(int lsX = 0) {
    return {0, 1, QStringLiteral("030000005e040000/dev/input/event3"), QStringLiteral("Xbox Wireless Controller"),
            lsX, 0, 0, 0, 0, 0};
}
PadState padB(int lsX = 0) {
    PadState pad{1, 2, QStringLiteral("030000004c050000/#0"), QStringLiteral("PS5 DualSense Wireless Controller"), lsX, 0,
                 0, 0, 0, 0};
    pad.mapped = true;
    pad.hasGyro = true; // pad B has a motion sensor
    pad.hasAccel = true;
    return pad;
}

// A snapshot of `pads`, sent because `source` moved (or for a device change, with -1).
QVariant snap(const QList<PadState>& pads, int source = -1) {
    Gamepad g;
    g.pads = pads;
    for (const PadState& p : pads) {
        g.names[p.slot] = p.name;
        if (p.instanceId == source) {
            g.instanceId = source;
            g.identity = p.identity;
            g.lsX = p.lsX;
            g.moved = true;
        }
    }
    return QVariant::fromValue(g);
}

// A sampler that notes its arguments in $MARKER.args, writes three samples and waits.
const QString kSampler = QStringLiteral(R"(printf '%s\n' "$@" > "$MARKER.args"
printf 'start|0\nduration test\n|0|1.950000\n|1|1.950000\n|2|1.950000\n'
: > "$MARKER"
exec sleep 30)");

QByteArray argumentsOf(const FakeSampler& fake) {
    QFile args(fake.marker() + ".args");
    return args.open(QIODevice::ReadOnly) ? args.readAll() : QByteArray();
}

} // namespace

class TestPadRunBinding : public QObject {
    Q_OBJECT

    SnapshotFeed m_feed;

    void send(const QVariant& snapshot) {
        m_feed.addLatest(snapshot);
        QCoreApplication::processEvents();
    }
    // Ties `run` to `pad` and presses Begin, as the page does.
    static void begin(PollrateProvider& run, const FakeSampler& fake, PadUnderTest& pad) {
        run.setSamplerProgram(fake.program());
        run.setSamplerEnvironment(fake.environment());
        bindRunToPadUnderTest(&run, &pad);
        run.getStd();
        run.setBtnReset(true);
    }

private slots:
    void beginNamesThePad_data() {
        QTest::addColumn<QVariantList>("snapshots");
        QTest::addColumn<QByteArray>("arguments");
        QTest::newRow("no pad: the sampler finds one or says there is none")
            << QVariantList{snap({})} << QByteArray("duration\n1000\n");
        QTest::newRow("the pad moved last") << QVariantList{snap({padA(), padB()}), snap({padA(), padB(9000)}, 2)}
                                            << QByteArray("duration\n1000\n--pad\n030000004c050000/#0\n");
        QTest::newRow("the pad under test unplugged: none named")
            << QVariantList{snap({padA(), padB()}), snap({padA(), padB(9000)}, 2), snap({padA()})}
            << QByteArray("duration\n1000\n");
    }
    void beginNamesThePad() {
        QFETCH(QVariantList, snapshots);
        PadUnderTest pad(&m_feed);
        for (const QVariant& s : snapshots)
            send(s);
        FakeSampler fake(kSampler);
        PollrateProvider run;
        begin(run, fake, pad);
        QVERIFY(fake.waitForMarkerBlocking());
        QTEST(argumentsOf(fake), "arguments");
        run.reset();
    }

    // While the run goes, the other pad's movement does not take the pad under test away; the
    // pad's unplugging stops the run, keeps its rows and frees the pad.
    void heldThenUnplugged() {
        PadUnderTest pad(&m_feed);
        send(snap({padA(), padB()}));
        send(snap({padA(4000), padB()}, 1));
        FakeSampler fake(kSampler);
        PollrateProvider run;
        begin(run, fake, pad);
        QVERIFY(pad.held());
        QTRY_COMPARE_WITH_TIMEOUT(run.samplesIn(), 3, 20000);

        send(snap({padA(4000), padB(9000)}, 2));
        QCOMPARE(pad.name(), padA().name);

        send(snap({padB(9000)}));
        QCOMPARE(int(run.stopped()), int(SamplerRun::Stop::padGone));
        QCOMPARE(run.samplesIn(), 3);
        QVERIFY(!run.running());
        QVERIFY(!pad.held());
        QTRY_COMPARE_WITH_TIMEOUT(run.process()->state(), QProcess::NotRunning, 20000);

        // Free again: the other pad moving makes it the pad under test, and the next Begin names it.
        send(snap({padB(-9000)}, 2));
        QCOMPARE(pad.name(), padB().name);
        QCOMPARE(run.padIdentity(), padB().identity);
    }

    // A run that completes lets go of the pad.
    void completeReleases() {
        PadUnderTest pad(&m_feed);
        send(snap({padA()}));
        FakeSampler fake(QStringLiteral(R"(printf 'start|0\nduration test\n|0|1.950000\n|1|1.950000\nexit|0'
: > "$MARKER")"));
        PollrateProvider run;
        run.setSampleCount(2);
        run.reset();
        begin(run, fake, pad);
        QVERIFY(pad.held());
        QTRY_VERIFY_WITH_TIMEOUT(run.complete(), 20000);
        QVERIFY(!pad.held());
    }

    // A pad with a motion sensor is timed at rest by default, any other by stick movement; the
    // user's choice holds while the pad under test stays, and a run keeps its method.
    void methodFollowsThePad() {
        PadUnderTest pad(&m_feed);
        PollrateProvider run;
        send(snap({padA(), padB()}));
        bindMethodToPadUnderTest(&run, &pad);
        QCOMPARE(run.method(), QStringLiteral("stick")); // pad A, the first one, has no sensor
        send(snap({padA(), padB(9000)}, 2));
        QCOMPARE(run.method(), QStringLiteral("sensor"));
        run.setMethod(QStringLiteral("stick")); // the user's choice
        send(snap({padA(), padB(-9000)}, 2));
        QCOMPARE(run.method(), QStringLiteral("stick"));
        send(snap({padA(4000), padB(-9000)}, 1));
        QCOMPARE(run.method(), QStringLiteral("stick"));
        send(snap({padA(4000), padB(9000)}, 2));
        QCOMPARE(run.method(), QStringLiteral("sensor"));
    }

    // A sensor run: Begin starts the sampler's sensor mode for the pad; the lines carry the pad's
    // own intervals, which reach the distribution and the export's fourth column (empty where
    // the pad's clock stood still).
    void sensorRunKeepsBothClocks() {
        PadUnderTest pad(&m_feed);
        send(snap({padB()}));
        FakeSampler fake(QStringLiteral(R"(printf '%s\n' "$@" > "$MARKER.args"
printf 'start|0\nsensor test\npad|030000004c050000/#0\nsensor|gyro|1000.0|1|pad\n'
printf '|0|0.097500|1.000000\n|1|0.097500|1.000000\n|2|2.730000|0.000000\nexit|0'
: > "$MARKER")"));
        PollrateProvider run;
        bindMethodToPadUnderTest(&run, &pad);
        run.setSampleCount(3);
        run.reset();
        begin(run, fake, pad);
        QTRY_VERIFY_WITH_TIMEOUT(run.complete(), 20000);
        QCOMPARE(argumentsOf(fake), QByteArray("sensor\n3\n--pad\n030000004c050000/#0\n"));
        QCOMPARE(run.runMethod(), QStringLiteral("sensor"));
        PollrateDistribution* d = run.distribution();
        QVERIFY(d->sensorRun());
        QVERIFY(d->hasPadClock());
        QCOMPARE(d->clocks().pairs, 2);
        QCOMPARE(d->clocks().padless, 1);
        QVERIFY(!d->clocksText().isEmpty());
        // Two reports passed on together read 0.1 ms on this computer's clock; the rate quoted is the pad's.
        QVERIFY(d->ratesByPadClock());
        QCOMPARE(d->standardRateText(), QStringLiteral("1000 Hz"));
        QCOMPARE(d->medianRateText(), QStringLiteral("1000.000 Hz"));
        QCOMPARE(d->medianText(), QStringLiteral("0.100 ms"));
        QCOMPARE(pollrateExportText(d->indexes(), d->intervals(), d->outliers(), &d->padIntervals()),
                 QByteArray("index,interval_ms,outlier,pad_interval_ms\n1,0.100000,0,1.000000\n"
                            "2,0.100000,0,1.000000\n3,2.800000,0,\n"));
    }
};

QTEST_GUILESS_MAIN(TestPadRunBinding)
#include "tst_pad_run_binding.moc"
