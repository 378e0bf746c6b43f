// The pure parts of stickprobe: command line, number reading, line formatting, the pacing
// filter and the speed estimate.
#include "command_line.h"
#include "line_format.h"
#include "pacing_filter.h"
#include "pass_histogram.h"
#include "sensor_test.h"
#include "speed_estimate.h"

#include <QtTest>

#include <limits>
#include <vector>

using namespace stickprobe;

class TestSamplerParts : public QObject {
    Q_OBJECT
private slots:
    void parseInt32_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("1000") << 1000;
        QTest::newRow("leading blanks") << QByteArray(" \t 12") << 12;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("trailing text") << QByteArray("500abc") << 500;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("hex is not read") << QByteArray("0x10") << 0;
        QTest::newRow("decimal point stops") << QByteArray("2.9") << 2;
        QTest::newRow("too large saturates") << QByteArray("99999999999") << std::numeric_limits<int>::max();
        QTest::newRow("too small saturates") << QByteArray("-99999999999") << std::numeric_limits<int>::min();
    }
    void parseInt32() {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        QCOMPARE(stickprobe::parseInt32(text.constData()), expected);
    }

    void commandLine_data() {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("axis");
        using L = QByteArrayList;
        QTest::newRow("none") << L{} << false << int(Mode::Other) << 0 << 0;
        QTest::newRow("mode only") << L{"duration"} << false << int(Mode::Other) << 0 << 0;
        QTest::newRow("duration") << L{"duration", "1000"} << true << int(Mode::Duration) << 1000 << 0;
        QTest::newRow("duration ignores axis") << L{"duration", "5", "3"} << true << int(Mode::Duration) << 5 << 0;
        QTest::newRow("resolution") << L{"resolution", "1001", "2"} << true << int(Mode::Resolution) << 1001 << 2;
        QTest::newRow("sensor") << L{"sensor", "2000"} << true << int(Mode::Sensor) << 2000 << 0;
        QTest::newRow("sensor") << L{"sensor", "2000"} << true << int(Mode::Sensor) << 2000 << 0;
        QTest::newRow("resolution without axis") << L{"resolution", "5"} << false << int(Mode::Resolution) << 0 << 0;
        QTest::newRow("extra ignored") << L{"resolution", "5", "1", "x"} << true << int(Mode::Resolution) << 5 << 1;
        QTest::newRow("mode is case-sensitive") << L{"Duration", "5"} << true << int(Mode::Other) << 5 << 0;
        QTest::newRow("unknown mode") << L{"abc", "5"} << true << int(Mode::Other) << 5 << 0;
    }
    void commandLine() {
        QFETCH(QByteArrayList, args);
        QFETCH(bool, valid);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, axis);
        std::vector<const char*> argv{"stickprobe"};
        for (const QByteArray& a : args)
            argv.push_back(a.constData());
        const CommandLine cl = parseCommandLine(int(argv.size()), argv.data());
        QCOMPARE(cl.valid, valid);
        if (!valid)
            return;
        QCOMPARE(int(cl.mode), mode);
        QCOMPARE(cl.count, count);
        QCOMPARE(cl.axis, axis);
    }

    // "--pad <identity>" is an optional last pair; without it no pad is named.
    void padArgument_data() {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("pad");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("axis");
        using L = QByteArrayList;
        QTest::newRow("duration") << L{"duration", "1000", "--pad", "03ab/#1"} << true << QByteArray("03ab/#1") << 1000 << 0;
        QTest::newRow("resolution") << L{"resolution", "500", "1", "--pad", "x/dev/input/event3"} << true
                                    << QByteArray("x/dev/input/event3") << 500 << 1;
        QTest::newRow("sensor") << L{"sensor", "2000", "--pad", "03ab/#0"} << true << QByteArray("03ab/#0") << 2000 << 0;
        QTest::newRow("resolution without axis") << L{"resolution", "500", "--pad", "x"} << false << QByteArray("x") << 0 << 0;
        QTest::newRow("pair not last") << L{"duration", "9", "--pad", "x", "y"} << true << QByteArray() << 9 << 0;
        QTest::newRow("no pair") << L{"duration", "9"} << true << QByteArray() << 9 << 0;
    }
    void padArgument() {
        QFETCH(QByteArrayList, args);
        QFETCH(bool, valid);
        QFETCH(QByteArray, pad);
        QFETCH(int, count);
        QFETCH(int, axis);
        std::vector<const char*> argv{"stickprobe"};
        for (const QByteArray& a : args)
            argv.push_back(a.constData());
        const CommandLine cl = parseCommandLine(int(argv.size()), argv.data());
        QCOMPARE(cl.valid, valid);
        QCOMPARE(QByteArray(cl.pad), pad);
        if (!valid)
            return;
        QCOMPARE(cl.count, count);
        QCOMPARE(cl.axis, axis);
    }

    // The loop's pass times: exact below 128 ticks, within 1/128 above; the largest kept exactly.
    void passHistogram_data() {
        QTest::addColumn<QList<quint64>>("passes");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p99");
        QTest::addColumn<quint64>("max");
        QList<quint64> mostlyFast(980, 40);
        mostlyFast << QList<quint64>(19, 90) << 5000000;
        QTest::newRow("nothing") << QList<quint64>{} << 0.0 << 0.0 << quint64(0);
        QTest::newRow("one pass") << QList<quint64>{7} << 7.0 << 7.0 << quint64(7);
        QTest::newRow("exact small values") << QList<quint64>{3, 1, 2, 4, 100} << 3.0 << 100.0 << quint64(100);
        QTest::newRow("a slow tail") << mostlyFast << 40.0 << 90.0 << quint64(5000000);
        QTest::newRow("large values") << QList<quint64>{1000, 1000, 1000, 250000} << 1000.0 << 250000.0 << quint64(250000);
    }
    void passHistogram() {
        QFETCH(QList<quint64>, passes);
        QFETCH(double, median);
        QFETCH(double, p99);
        QFETCH(quint64, max);
        PassHistogram h;
        for (quint64 p : passes)
            h.record(p);
        QCOMPARE(h.count(), quint64(passes.size()));
        QCOMPARE(h.max(), max);
        QVERIFY2(qAbs(h.quantile(0.5) - median) <= median / 128.0, qPrintable(QString::number(h.quantile(0.5))));
        QVERIFY2(qAbs(h.quantile(0.99) - p99) <= p99 / 128.0, qPrintable(QString::number(h.quantile(0.99))));
    }

    // Every value falls into a bucket whose middle is within 1/128 of it, buckets in value order.
    void passHistogramBuckets() {
        std::size_t previous = 0;
        for (uint64_t v = 1; v < (uint64_t{1} << 62); v = v * 3 / 2 + 1) {
            const std::size_t b = PassHistogram::bucketOf(v);
            QVERIFY(b < PassHistogram::kBuckets);
            QVERIFY(b >= previous);
            previous = b;
            const double middle = PassHistogram::middleOf(b);
            QVERIFY2(qAbs(middle - double(v)) <= double(v) / 128.0, qPrintable(QString::number(v)));
        }
        QCOMPARE(PassHistogram::bucketOf(~uint64_t{0}), PassHistogram::kBuckets - 1);
    }

    // A counter delta of 8 ms is written as 7.800000 whatever the counter's frequency.
    void durationInterval_data() {
        QTest::addColumn<quint64>("frequency");
        QTest::newRow("1 GHz") << quint64(1000000000);
        QTest::newRow("10 MHz") << quint64(10000000);
        QTest::newRow("24 MHz") << quint64(24000000);
        QTest::newRow("TSC-like") << quint64(2903997000);
    }
    void durationInterval() {
        QFETCH(quint64, frequency);
        const double msPerTick = 1000.0 / double(frequency);
        const uint64_t delta = frequency * 8 / 1000;
        char line[kLineBufferSize];
        const auto n = formatDurationLine(line, sizeof line, 41, scaledInterval(delta, msPerTick));
        QCOMPARE(QByteArray(line, qsizetype(n)), QByteArray("|41|7.800000\n"));
    }

    // The sensor mode's line: the computer's interval (scaled) and the pad clock's (as it is, also
    // when that clock stood still or went back).
    void sensorLine_data() {
        QTest::addColumn<double>("padMs");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("even") << 1.0 << QByteArray("|3|0.975000|1.000000\n");
        QTest::newRow("stood still") << 0.0 << QByteArray("|3|0.975000|0.000000\n");
        QTest::newRow("went back") << -250.5 << QByteArray("|3|0.975000|-250.500000\n");
    }
    void sensorLine() {
        QFETCH(double, padMs);
        char line[kLineBufferSize];
        const auto n = formatSensorLine(line, sizeof line, 3, 0.975, padMs);
        QTEST(QByteArray(line, qsizetype(n)), "expected");
    }

    // One report per event, or, where the driver posts three samples per report (Switch), one
    // report per three events: the first of each three.
    void reportCounter_data() {
        QTest::addColumn<int>("perReport");
        QTest::addColumn<QList<bool>>("starts");
        QTest::newRow("one sample a report") << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("three samples a report") << 3 << QList<bool>{true, false, false, true, false, false, true};
        QTest::newRow("nonsense count is one") << 0 << QList<bool>{true, true};
    }
    void reportCounter() {
        QFETCH(int, perReport);
        QFETCH(QList<bool>, starts);
        ReportCounter counter(perReport);
        for (qsizetype i = 0; i < starts.size(); ++i)
            QCOMPARE(counter.startsReport(), starts[i]);
    }

    void resolutionLine_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("example") << 7 << QList<int>{1200, -300, 0, 0} << 2.5 << QByteArray("|7|1200|-300|0|0|2.500000\n");
        QTest::newRow("extremes") << 2999 << QList<int>{-32768, 32767, -32768, 32767} << 65535.0
                                  << QByteArray("|2999|-32768|32767|-32768|32767|65535.000000\n");
        QTest::newRow("rounding") << 0 << QList<int>{1, -1, 2, -2} << (1.0 / 3.0) << QByteArray("|0|1|-1|2|-2|0.333333\n");
    }
    void resolutionLine() {
        QFETCH(int, index);
        QFETCH(QList<int>, positions);
        QFETCH(double, speed);
        QFETCH(QByteArray, expected);
        const int16_t p[4] = {int16_t(positions[0]), int16_t(positions[1]), int16_t(positions[2]), int16_t(positions[3])};
        char line[kLineBufferSize];
        const auto n = formatResolutionLine(line, sizeof line, index, p, speed);
        QCOMPARE(QByteArray(line, qsizetype(n)), expected);
    }

    void pacingFilter_data() {
        QTest::addColumn<QList<quint32>>("timestamps");
        QTest::addColumn<QList<bool>>("passed");
        QTest::newRow("first within 299 ms of start") << QList<quint32>{120, 128} << QList<bool>{true, true};
        QTest::newRow("first at 0 ms") << QList<quint32>{0, 5} << QList<bool>{false, true};
        QTest::newRow("first after 299 ms") << QList<quint32>{300, 308, 316} << QList<bool>{false, true, true};
        QTest::newRow("same millisecond") << QList<quint32>{100, 108, 108, 116} << QList<bool>{true, true, false, true};
        QTest::newRow("299 passes, 300 does not") << QList<quint32>{100, 399, 699, 700}
                                                  << QList<bool>{true, true, false, true};
        QTest::newRow("earlier timestamp") << QList<quint32>{100, 90, 95} << QList<bool>{true, false, true};
    }
    void pacingFilter() {
        QFETCH(QList<quint32>, timestamps);
        QFETCH(QList<bool>, passed);
        PacingFilter filter;
        for (qsizetype i = 0; i < timestamps.size(); ++i)
            QVERIFY2(filter.pass(timestamps[i]) == passed[i], qPrintable(QString("event %1").arg(i)));
    }

    // Each event: the value it carries and the tick clock's two readings (the second is only
    // read when the estimate is renewed).
    void speedEstimate_data() {
        QTest::addColumn<quint64>("start");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<quint64>>("ticks");
        QTest::addColumn<QList<double>>("speeds");
        QTest::newRow("first renewal compares with 0 since the start")
            << quint64(1000) << QList<int>{220} << QList<quint64>{1011, 1011} << QList<double>{20.0};
        QTest::newRow("10 ms is not enough")
            << quint64(1000) << QList<int>{50, 100} << QList<quint64>{1010, 1011, 1012} << QList<double>{0.0, 100.0 / 11};
        QTest::newRow("repeats until the next renewal, then restarts from the second reading")
            << quint64(0) << QList<int>{-500, -400, -100} << QList<quint64>{20, 21, 25, 32, 33}
            << QList<double>{25.0, 25.0, 400.0 / 11};
        QTest::newRow("full travel") << quint64(0) << QList<int>{-32768, 32767}
                                     << QList<quint64>{11, 11, 22, 22} << QList<double>{32768.0 / 11, 65535.0 / 11};
    }
    void speedEstimate() {
        QFETCH(quint64, start);
        QFETCH(QList<int>, values);
        QFETCH(QList<quint64>, ticks);
        QFETCH(QList<double>, speeds);
        SpeedEstimate estimate(start);
        qsizetype next = 0;
        for (qsizetype i = 0; i < values.size(); ++i) {
            estimate.update(values[i], [&] { return ticks.at(next++); });
            QCOMPARE(estimate.speed(), speeds[i]);
        }
        QCOMPARE(next, ticks.size());
    }
};

QTEST_APPLESS_MAIN(TestSamplerParts)
#include "tst_sampler_parts.moc"
