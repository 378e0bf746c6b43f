// A trigger's resolution from one slow pull: the distinct values, the step and the bits it
// implies, rest and largest value, the travel before it reports, and a pull too fast to count.
#include "input/axis_reader.h"
#include "pad_model.h"
#include "routes/gamepad_test/stick_check/models/trigger_resolution.h"

#include <QtTest>

#include <cmath>

using namespace trigger;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The shim's trigger of `levels` steps with a dead zone over the first `deadZone` of its travel
// (tests/support/pad_model.h), pulled through `ticks` positions from rest to the end and back, as
// the input worker passes SDL's reading on (0..65535). Every `skip`-th position only (a fast pull);
// positions the pad repeats give no value.
std::vector<int> pull(int levels, double deadZone = 0, int ticks = 4000, int skip = 1) {
    const padmodel::Trigger model{levels, deadZone};
    std::vector<int> values;
    for (int k = 0; k <= 2 * ticks; k += skip) {
        const double t = k <= ticks ? double(k) / ticks : double(2 * ticks - k) / ticks;
        const int value = AxisReader::triggerFromController(padmodel::reading(model, t));
        if (values.empty() || values.back() != value)
            values.push_back(value);
    }
    return values;
}

std::vector<int> shiftedRest(std::vector<int> values, int rest) {
    for (int& v : values)
        v = std::max(v, rest);
    return values;
}

} // namespace

class TestTriggerResolution : public QObject {
    Q_OBJECT
private slots:
    void pullFigures_data() {
        QTest::addColumn<std::vector<int>>("values");
        QTest::addColumn<bool>("tooFast");
        QTest::addColumn<int>("distinct");
        QTest::addColumn<int>("levels");
        QTest::addColumn<double>("bits");
        QTest::addColumn<int>("rest");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("travel");
        QTest::addColumn<bool>("finer");

        // An XInput trigger's byte reaches the app as byte × 257 exactly.
        std::vector<int> bytes;
        for (int b = 0; b < 256; ++b)
            bytes.push_back(b * 257);
        QTest::newRow("8-bit, as XInput gives it") << bytes << false << 256 << 256 << 8.0 << 0 << 65535 << 257
                                                  << false;
        // The same 256 steps rounded through SDL's 15-bit reading: 2 either way of byte × 257.
        QTest::newRow("8-bit through the controller interface")
            << pull(256) << false << 256 << 256 << 8.0 << 0 << 65535 << 257 << false;
        // 64 steps, and nothing until 10 % of the travel: the output starts at step 6 (9.5 %),
        // so 58 steps and the rest are seen, and the step (1040) still gives all 64.
        QTest::newRow("6-bit with a dead zone") << pull(64, 0.1) << false << 59 << 64 << 6.0 << 0 << 65535 << 6243
                                                << false;
        QTest::newRow("digital: off or full") << std::vector<int>{0, 65535, 0} << false << 2 << 2 << 1.0 << 0 << 65535
                                              << 65535 << false;
        // A trigger that rests at 2 % and never reports below it.
        QTest::newRow("resting above 0") << shiftedRest(pull(256), 1285) << false << 251 << 256 << 8.0 << 1285
                                         << 65535 << 258 << false;
        // Every third step only: the count is short by two thirds.
        QTest::newRow("too fast for 8 bits") << pull(256, 0, 4000, 47) << true << 0 << 0 << 0.0 << 0 << 0 << 0 << false;
        // 15 bits seen through 616 values: they lie on no step, so the trigger is finer than the
        // pull showed, and its figures are what was seen.
        QTest::newRow("finer than the pull shows")
            << pull(32768, 0, 4000, 13) << false << 616 << 616 << std::log2(616.0) << 0 << 65469 << 83 << true;
        // Every value SDL's reading has, seen over the first part of the travel: the step (2) is
        // SDL's own, the bits the most SDL shows.
        std::vector<int> finest;
        for (int r = 0; r < 3000; ++r)
            finest.push_back(AxisReader::triggerFromController(r));
        finest.push_back(65535);
        finest.push_back(0);
        QTest::newRow("as fine as SDL reads") << finest << false << 3001 << 32768 << 15.0 << 0 << 65535 << 3 << false;
    }
    void pullFigures() {
        QFETCH(std::vector<int>, values);
        QFETCH(bool, tooFast);
        const PullResult result = measurePull(values);
        QCOMPARE(result.outcome == PullOutcome::tooFast, tooFast);
        if (tooFast)
            return;
        QFETCH(int, distinct);
        QFETCH(int, levels);
        QFETCH(double, bits);
        QFETCH(int, rest);
        QFETCH(int, max);
        QFETCH(int, travel);
        const PullFigures& f = result.figures;
        QCOMPARE(f.distinct, distinct);
        QCOMPARE(f.levels, levels);
        QVERIFY2(std::abs(f.bits - bits) < 0.05, qPrintable(QString::number(f.bits, 'f', 3)));
        QCOMPARE(f.rest, rest);
        QCOMPARE(f.max, max);
        QCOMPARE(f.travelBeforeReport, travel);
        QFETCH(bool, finer);
        QCOMPARE(f.finer, finer);
    }

    // The pull starts at rest, counts once it passed half of the travel and came back, and is
    // asked for again when it was too fast.
    void pullSequence() {
        TriggerPull p;
        QVERIFY(!p.running());
        QVERIFY(!p.add(0));

        p.begin(40000); // still held when Begin was pressed
        QCOMPARE(p.phase(), TriggerPull::Phase::waitingForRest);
        QVERIFY(!p.add(50000));
        QVERIFY(!p.add(1000)); // within 2 % of the range: at rest
        QCOMPARE(p.phase(), TriggerPull::Phase::pulling);
        // Not beyond half: back at rest counts nothing.
        for (int v : {10000, 20000, 0})
            QVERIFY(!p.add(v));
        QCOMPARE(p.phase(), TriggerPull::Phase::pulling);

        int ended = 0;
        for (int v : pull(256, 0, 4000, 40))
            ended += p.add(v) ? 1 : 0;
        QCOMPARE(ended, 1);
        QVERIFY(p.retryTooFast());
        QCOMPARE(p.phase(), TriggerPull::Phase::pulling);
        QVERIFY(!p.figures());

        for (int v : pull(256))
            ended += p.add(v) ? 1 : 0;
        QCOMPARE(ended, 2);
        QVERIFY(p.done());
        QVERIFY(!p.retryTooFast());
        QCOMPARE(p.figures()->distinct, 256);
        QVERIFY(!p.add(65535));
        QCOMPARE(p.figures()->max, 65535);

        // Up in 160 positions and back half a position off, as the shim pulls: the way up skips
        // some of the low levels, the way back passes them before it is back at rest (0), and
        // only then does the pull end.
        TriggerPull shim;
        shim.begin(0);
        const padmodel::Trigger bits8{256, 0};
        for (int k = 1; k <= 321; ++k) {
            const double t = k <= 160 ? k / 160.0 : k <= 320 ? (320 - k + 0.5) / 160 : 0.0;
            shim.add(AxisReader::triggerFromController(padmodel::reading(bits8, t)));
        }
        QVERIFY(shim.done());
        QCOMPARE(shim.figures()->distinct, 256);

        const TriggerPull again = TriggerPull::stored(*p.figures());
        QVERIFY(again.done());
        QCOMPARE(again.figures()->levels, p.figures()->levels);
        QCOMPARE(percent(257), 0.4);
        QCOMPARE(percent(65535), 100.0);
    }
};

QTEST_APPLESS_MAIN(TestTriggerResolution)
#include "tst_trigger_resolution.moc"
