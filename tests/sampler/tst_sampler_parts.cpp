// The pure parts of stickprobe: command line, number reading, line formatting, the report clock,
// the speed of a report and the words of the priority classes.
#include "command_line.h"
#include "line_format.h"
#include "pass_histogram.h"
#include "process_priority.h"
#include "report_clock.h"
#include "sensor_test.h"
#include "speed_estimate.h"

#include <QtTest>

#include <algorithm>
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

    // Pumps with reports: the counter reading after each and how many reports it brought. The
    // first pump only sets the reference (unless the clock was seeded), a pump after a rest too;
    // the reports of one pump share its span evenly and exactly.
    void reportClock_data() {
        QTest::addColumn<quint64>("rest");
        QTest::addColumn<qint64>("seed"); // -1: none
        QTest::addColumn<QList<quint64>>("pumps");
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<QList<QList<quint64>>>("shares"); // per pump; empty: reference only
        using Q = QList<quint64>;
        using S = QList<Q>;
        QTest::newRow("one report a pump") << quint64(0) << qint64(-1) << Q{1000, 2000, 3000} << QList<int>{1, 1, 1}
                                           << S{{}, {1000}, {1000}};
        QTest::newRow("bunched after a stall")
            << quint64(0) << qint64(-1) << Q{1000, 2000, 6000, 7000} << QList<int>{1, 1, 4, 1}
            << S{{}, {1000}, {1000, 1000, 1000, 1000}, {1000}};
        QTest::newRow("the remainder spread, the sum exact")
            << quint64(0) << qint64(-1) << Q{0, 1000} << QList<int>{1, 3} << S{{}, {333, 333, 334}};
        QTest::newRow("several in the first pump: all reference")
            << quint64(0) << qint64(-1) << Q{500, 1500} << QList<int>{3, 2} << S{{}, {500, 500}};
        QTest::newRow("seeded: the first pump is timed")
            << quint64(0) << qint64(100) << Q{1100, 1600} << QList<int>{2, 1} << S{{500, 500}, {500}};
        QTest::newRow("a rest of the limit or more sets the reference again")
            << quint64(300) << qint64(-1) << Q{0, 10, 309, 609, 620} << QList<int>{1, 1, 1, 1, 2}
            << S{{}, {10}, {299}, {}, {5, 6}};
        QTest::newRow("a rest even when the pump brings several")
            << quint64(300) << qint64(-1) << Q{0, 400, 410} << QList<int>{1, 5, 1} << S{{}, {}, {10}};
        QTest::newRow("a counter that wraps") << quint64(0) << qint64(-1) << Q{~quint64(0) - 99, 900} << QList<int>{1, 2}
                                              << S{{}, {500, 500}};
    }
    void reportClock() {
        QFETCH(quint64, rest);
        QFETCH(qint64, seed);
        QFETCH(QList<quint64>, pumps);
        QFETCH(QList<int>, reports);
        QFETCH(QList<QList<quint64>>, shares);
        ReportClock clock(rest);
        if (seed >= 0)
            clock.seed(quint64(seed));
        for (qsizetype p = 0; p < pumps.size(); ++p) {
            const ReportShares got = clock.take(pumps[p], uint32_t(reports[p]));
            QList<quint64> ticks;
            quint64 sum = 0;
            for (uint32_t i = 0; i < got.reports; ++i) {
                ticks << got.at(i);
                sum += got.at(i);
            }
            QCOMPARE(ticks, shares[p]);
            if (got.reports > 0) {
                QCOMPARE(int(got.reports), reports[p]);
                QCOMPARE(sum, got.span);
            }
        }
    }

    // Whatever the span and the count, the shares add up to the span and differ by one tick at most.
    void reportSharesAddUp() {
        for (const uint64_t span : {uint64_t{0}, uint64_t{1}, uint64_t{7}, uint64_t{999983}, uint64_t{3600} * 3000000000}) {
            for (const uint32_t n : {1U, 2U, 3U, 7U, 32U, 800U, 65536U}) {
                const ReportShares s{span, n};
                uint64_t sum = 0, low = ~uint64_t{0}, high = 0;
                for (uint32_t i = 0; i < n; ++i) {
                    sum += s.at(i);
                    low = std::min(low, s.at(i));
                    high = std::max(high, s.at(i));
                }
                QCOMPARE(sum, span);
                QVERIFY(high - low <= 1);
            }
        }
    }

    // The speed of one report: the change from the previous one over its share of the counter.
    void reportSpeed_data() {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("value");
        QTest::addColumn<quint64>("ticks");
        QTest::addColumn<double>("msPerTick");
        QTest::addColumn<double>("speed");
        QTest::newRow("one unit a report at 8 kHz") << 100 << 101 << quint64(125000) << 1e-6 << 8.0;
        QTest::newRow("one unit a report at 1 kHz") << 100 << 99 << quint64(1000000) << 1e-6 << 1.0;
        QTest::newRow("end to end in one report") << -32768 << 32767 << quint64(1000000) << 1e-6 << 65535.0;
        QTest::newRow("no change") << 7 << 7 << quint64(500) << 1e-3 << 0.0;
        QTest::newRow("a counter that stood still counts one tick") << 0 << 10 << quint64(0) << 0.1 << 100.0;
    }
    void reportSpeed() {
        QFETCH(int, previous);
        QFETCH(int, value);
        QFETCH(quint64, ticks);
        QFETCH(double, msPerTick);
        QFETCH(double, speed);
        QCOMPARE(stickprobe::reportSpeed(previous, value, ticks, msPerTick), speed);
    }

    // The words of Windows' priority classes, by their values in winbase.h.
    void windowsPriorityWords_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("realtime") << quint32(0x100) << QByteArray("realtime");
        QTest::newRow("high") << quint32(0x80) << QByteArray("high");
        QTest::newRow("above normal") << quint32(0x8000) << QByteArray("above_normal");
        QTest::newRow("normal") << quint32(0x20) << QByteArray("normal");
        QTest::newRow("below normal") << quint32(0x4000) << QByteArray("below_normal");
        QTest::newRow("idle") << quint32(0x40) << QByteArray("idle");
        QTest::newRow("failed call") << quint32(0) << QByteArray("unknown");
    }
    void windowsPriorityWords() {
        QFETCH(quint32, value);
        QFETCH(QByteArray, word);
        QCOMPARE(QByteArray(windowsPriorityWord(value)), word);
    }
};

QTEST_APPLESS_MAIN(TestSamplerParts)
#include "tst_sampler_parts.moc"
