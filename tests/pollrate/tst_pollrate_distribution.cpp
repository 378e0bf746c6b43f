// The distribution that the report-rate holder works out when a run completes, its texts, and
// the export of the run to "Korvan_pollrate_data.csv" on the desktop.
#include "console_capture.h"
#include "export_case.h"

#include "catalogue/messages_all.h"
#include "catalogue/s.h"
#include "common/function/statistics.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The twelve lines of the golden file's run, as the sampler prints them (scaled by 0.975); index 3
// never arrives, and the sampler ends with "exit|0".
const QStringList kTwelveSamples = {"|0|0.975000\r",  "|1|1.950000\r",  "|2|0.975123\r", "|4|0.974999\r",
                                    "|5|30.500000\r", "|6|0.975000\r",  "|7|1.000001\r", "|8|0.975000\r",
                                    "|9|0.975000\r",  "|10|0.975000\r", "|11|0.975000\r", "exit|0"};

void feed(PollrateProvider& provider, const QStringList& lines) {
    for (const QString& line : lines)
        provider.listData(line);
}

} // namespace

class TestPollrateDistribution : public ExportCase {
    Q_OBJECT
public:
    TestPollrateDistribution() : ExportCase(QStringLiteral("Korvan_pollrate_data.csv")) {}

private slots:

    // The figures appear when the sampler ends the run, once, from the intervals received in true
    // time (the missing entry is no sample); a reset takes them away.
    void workedOutOnceOnCompletion() {
        PollrateProvider provider;
        provider.setSampleCount(12);
        provider.reset();
        PollrateDistribution* d = provider.distribution();
        QSignalSpy changed(d, &PollrateDistribution::changed);
        QCOMPARE(d->medianText(), "----");

        feed(provider, kTwelveSamples.mid(0, 11));
        QVERIFY(!d->ready());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(d->standardRateText(), "----");

        feed(provider, kTwelveSamples.mid(11));
        QVERIFY(provider.complete());
        QVERIFY(d->ready());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(d->count(), 11);
        QCOMPARE(d->indexes(), (QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(d->intervals().value(3), 0.999999);
        QVERIFY(!d->intervals().contains(0.0));
        QCOMPARE(d->outliers(), QList<int>{4}); // the position of index 5
        QCOMPARE(provider.outliers(), QList<int>{5});
        QCOMPARE(d->outlierCount(), 1);
        QVERIFY(d->isOutlier(4));
        QVERIFY(!d->isOutlier(5));
        QVERIFY(!d->histogram().isEmpty());

        // Sorted: 0.999999, 1 x 6, 1.000126, 1.025642, 2, 31.282051: the median is 1.
        QCOMPARE(d->medianText(), "1.000 ms");
        QCOMPARE(d->stabilityText(), "81.8 %"); // nine of eleven within 0.1 of it
        QCOMPARE(d->medianRateText(), "1000.000 Hz");
        QCOMPARE(d->standardRateText(), "1000 Hz");
        QCOMPARE(d->rateDistanceText(), "0.00 %");

        provider.reset();
        QVERIFY(!d->ready());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(d->count(), 0);
        QCOMPARE(d->medianText(), "----");
        QCOMPARE(d->rateDistanceText(), "----");
    }

    // Every index in, but no word from the sampler that it is done: no figures.
    void noFiguresWithoutTheEnd() {
        PollrateProvider provider;
        provider.setSampleCount(12);
        provider.reset();
        feed(provider, kTwelveSamples.mid(0, 11));
        provider.listData("|3|0.975000\r");
        QVERIFY(!provider.distribution()->ready());
        QCOMPARE(provider.distribution()->jitterText(), "----");
    }

    // The sampler's floor beside the figures, and a warning when it is too coarse for the rate:
    // a loop p99 above a quarter of the median interval, or a pass longer than one interval.
    void measuringFloor_data() {
        QTest::addColumn<QString>("floor"); // "" : an older sampler that sends none
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("warnings"); // keys
        QTest::newRow("no floor line") << "" << "0.975000" << "" << QStringList{};
        QTest::newRow("fine floor, 1000 Hz") << "floor|0.200|0.500|40.000|10000000" << "0.975000"
                                             << "Measuring floor: loop p99 0.500 µs, counter 10 MHz" << QStringList{};
        QTest::newRow("p99 at a quarter") << "floor|0.200|250.000|900.000|1000000000" << "0.975000"
                                          << "Measuring floor: loop p99 250.000 µs, counter 1000 MHz"
                                          << QStringList{};
        QTest::newRow("p99 above a quarter") << "floor|0.200|250.001|900.000|3579545" << "0.975000"
                                             << "Measuring floor: loop p99 250.001 µs, counter 3.58 MHz"
                                             << QStringList{"floorTooCoarse"};
        QTest::newRow("a stall longer than the interval")
            << "floor|0.200|0.500|8000.500|10000000" << "7.800000"
            << "Measuring floor: loop p99 0.500 µs, counter 10 MHz" << QStringList{"floorStall"};
        QTest::newRow("both at 8000 Hz") << "floor|0.200|40.000|130.000|10000000" << "0.121875"
                                         << "Measuring floor: loop p99 40.000 µs, counter 10 MHz"
                                         << QStringList{"floorTooCoarse", "floorStall"};
        QTest::newRow("realtime granted") << "floor|0.200|0.500|40.000|10000000|realtime|realtime" << "0.975000"
                                          << "Measuring floor: loop p99 0.500 µs, counter 10 MHz, priority realtime"
                                          << QStringList{};
        QTest::newRow("realtime quietly made high")
            << "floor|0.200|0.500|40.000|10000000|high|realtime" << "0.975000"
            << "Measuring floor: loop p99 0.500 µs, counter 10 MHz, priority high (asked for realtime, not granted)"
            << QStringList{};
        QTest::newRow("nice -20 on Linux") << "floor|0.200|0.500|40.000|1000000000|nice-20|nice-20" << "0.975000"
                                           << "Measuring floor: loop p99 0.500 µs, counter 1000 MHz, priority nice -20"
                                           << QStringList{};
        QTest::newRow("nice -20 refused")
            << "floor|0.200|0.500|40.000|1000000000|nice0|nice-20" << "0.975000"
            << "Measuring floor: loop p99 0.500 µs, counter 1000 MHz, priority nice 0 (asked for nice -20, not granted)"
            << QStringList{};
    }
    void measuringFloor() {
        QFETCH(QString, floor);
        QFETCH(QString, printed);
        QFETCH(QString, text);
        QFETCH(QStringList, warnings);
        S::load({QStringLiteral("en"), {}});
        PollrateProvider provider;
        provider.setSampleCount(3);
        provider.reset();
        for (int i = 0; i < 3; ++i)
            provider.listData(QStringLiteral("|%1|%2\r").arg(i).arg(printed));
        if (!floor.isEmpty())
            provider.listData(floor + "\r");
        provider.listData("exit|0");
        const PollrateDistribution* d = provider.distribution();
        QVERIFY(d->ready());
        QCOMPARE(d->hasFloor(), !floor.isEmpty());
        QCOMPARE(d->floorText(), text);
        QStringList expected;
        for (const QString& key : warnings) {
            const QString warning = messages::english().value(key);
            expected << (key == "floorStall" ? warning.arg(QString::number(provider.floor().loopMaxUs / 1000.0, 'f', 3))
                                             : warning);
        }
        QCOMPARE(d->floorWarning(), expected.join('\n'));
        // The Chinese texts follow the language.
        S::load({QStringLiteral("zh"), QStringLiteral("CN")});
        if (!floor.isEmpty())
            QVERIFY(d->floorText().startsWith(messages::chineseChina().value("measuringFloor").section('%', 0, 0)));
        if (floor.endsWith("|high|realtime"))
            QVERIFY2(d->floorText().endsWith(u"，优先级 高（请求的 实时 未获准）"), qPrintable(d->floorText()));
        QCOMPARE(d->floorWarning().isEmpty(), warnings.isEmpty());
        S::load({QStringLiteral("en"), {}});
        provider.reset();
        QCOMPARE(d->floorText(), "");
    }

    void texts_data() {
        QTest::addColumn<QList<double>>("intervals");
        QTest::addColumn<QStringList>("texts"); // median, p1, p99, sd, jitter, stability, rate, standard, distance
        QTest::newRow("bimodal") << [] {
            QList<double> l;
            for (int i = 0; i < 1000; ++i)
                l << (i % 2 == 0 ? 1.0 : 2.0);
            return l;
        }() << QStringList{"1.500 ms", "1.000 ms",   "2.000 ms", "0.500 ms", "1.000 ms",
                           "0.0 %",    "666.667 Hz", "500 Hz",   "+33.33 %"};
        QTest::newRow("slow") << QList<double>{2.5, 2.5, 2.5}
                              << QStringList{"2.500 ms", "2.500 ms",   "2.500 ms", "0.000 ms", "0.000 ms",
                                             "100.0 %",  "400.000 Hz", "500 Hz",   "-20.00 %"};
        QTest::newRow("on the mark") << QList<double>{1.0, 1.0}
                                     << QStringList{"1.000 ms", "1.000 ms",    "1.000 ms", "0.000 ms", "0.000 ms",
                                                    "100.0 %",  "1000.000 Hz", "1000 Hz",  "0.00 %"};
        // A hair below the mark rounds to 0.00, without a sign.
        QTest::newRow("a hair slow") << QList<double>{1.00001}
                                     << QStringList{"1.000 ms", "1.000 ms",   "1.000 ms", "0.000 ms", "0.000 ms",
                                                    "100.0 %",  "999.990 Hz", "1000 Hz",  "0.00 %"};
        QTest::newRow("no rate") << QList<double>{0.0, 0.0, 1.0}
                                 << QStringList{"0.000 ms", "0.000 ms", "0.980 ms", "0.471 ms", "0.500 ms",
                                                "66.7 %",   "----",     "----",     "----"};
    }
    void texts() {
        QFETCH(QList<double>, intervals);
        PollrateDistribution d;
        d.takeRun(intervals, findOutliers(intervals));
        const QStringList texts = {
            d.medianText(),    d.p1Text(),         d.p99Text(),          d.standardDeviationText(), d.jitterText(),
            d.stabilityText(), d.medianRateText(), d.standardRateText(), d.rateDistanceText()};
        QTEST(texts, "texts");
    }

    void twelveSamplesMatchGoldenFile() {
        PollrateProvider provider;
        provider.setSampleCount(12);
        provider.reset();
        feed(provider, kTwelveSamples);
        QSignalSpy saved(provider.distribution(), &PollrateDistribution::dataSaved);

        QVERIFY(provider.distribution()->saveDataToLocal());
        QCOMPARE(readAll(target()), readAll(GOLDEN_DIR "/pollrate_data_twelve_samples.csv"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), target());
    }

    // A run of 3000: header and 3000 rows, numbered from 1, the flags where the list marks outliers.
    void longRun() {
        PollrateProvider provider;
        provider.setSampleCount(3000);
        provider.reset();
        for (int i = 0; i < 3000; ++i)
            provider.listData(QStringLiteral("|%1|%2\r").arg(i).arg(i == 1234 ? "49.876543" : "0.975000"));
        provider.listData("exit|0");
        QVERIFY(provider.distribution()->saveDataToLocal());
        const QByteArray text = readAll(target());
        QVERIFY(text.endsWith('\n'));
        QVERIFY(!text.contains('\r'));
        const QList<QByteArray> lines = text.chopped(1).split('\n');
        QCOMPARE(lines.size(), 3001);
        QCOMPARE(lines[1], "1,1.000000,0");
        QCOMPARE(lines[1235], "1235,51.155429,1");
        QCOMPARE(lines[3000], "3000,1.000000,0");
        QCOMPARE(provider.outliers(), QList<int>{1234});
    }

    // A save keeps an earlier file as it is and goes beside it, under the next number.
    void keepsAnEarlierFile() {
        {
            QFile old(target());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(200000, 'x'));
        }
        PollrateDistribution d;
        d.takeRun({1.0, 2.0}, {});
        QVERIFY(d.saveDataToLocal());
        QCOMPARE(readAll(target()), QByteArray(200000, 'x'));
        QCOMPARE(readAll(desktop() + "/Korvan_pollrate_data (2).csv"),
                 "index,interval_ms,outlier\n1,1.000000,0\n2,2.000000,0\n");
        QCOMPARE(QDir(desktop()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{"Korvan_pollrate_data (2).csv", "Korvan_pollrate_data.csv"}));
    }

    void failure_data() {
        QTest::addColumn<QString>("setUp");
        QTest::newRow("no desktop folder") << "no desktop";
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("no completed run") << "no run";
    }
    void failure() {
        QFETCH(QString, setUp);
        if (setUp == "folder")
            QVERIFY(QDir().mkpath(target()));
        else if (setUp == "no desktop")
            QVERIFY(QDir(desktop()).removeRecursively());
        PollrateDistribution d;
        if (setUp != "no run")
            d.takeRun({1.0}, {});
        QSignalSpy saved(&d, &PollrateDistribution::dataSaved);
        QString console;
        bool written = true;
        {
            ConsoleCapture capture;
            written = d.saveDataToLocal();
            console = capture.text();
        }
        QVERIFY(!written);
        QCOMPARE(saved.count(), 0);
        QVERIFY2(console.startsWith("write path err: ") && console.count('\n') == 1, qPrintable(console));
        QVERIFY(!QFileInfo(target()).isFile());
    }
};

QTEST_GUILESS_MAIN(TestPollrateDistribution)
#include "tst_pollrate_distribution.moc"
