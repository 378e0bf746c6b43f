// The report-rate holder: its line handler, the figures of the result card, completion, reset,
// and the sampler child it starts and kills.
#include "console_capture.h"
#include "fake_sampler.h"

#include "common/process/process_list.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString err = QStringLiteral("Deal pollRateListData err");

QString rowText(PollrateProvider& provider, int row) {
    return provider.durationList()->index(row).data(DurationListModel::DurationRole).toString();
}

bool rowIsOutlier(PollrateProvider& provider, int row) {
    return provider.durationList()->index(row).data(DurationListModel::OutlierRole).toBool();
}

} // namespace

class TestPollrateProvider : public QObject {
    Q_OBJECT

private slots:
    void listData_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index"); // -1: nothing is stored
        QTest::addColumn<double>("interval"); // true time: the sampler's figure / 0.975, to 1e-6 ms
        QTest::addColumn<bool>("diagnostic");
        QTest::newRow("data line") << "|5|7.995000" << 5 << 8.2 << false;
        QTest::newRow("carriage return") << "|5|7.995000\r" << 5 << 8.2 << false;
        QTest::newRow("spaces around fields") << "| 12 | 0.5 \r" << 12 << 0.512821 << false;
        QTest::newRow("high index") << "|998|0.975" << 998 << 1.0 << false;
        QTest::newRow("start line") << "start|0\r" << -1 << 0.0 << false;
        QTest::newRow("banner") << "duration test\r" << -1 << 0.0 << false;
        QTest::newRow("exit line") << "exit|0" << -1 << 0.0 << false;
        QTest::newRow("empty piece") << "" << -1 << 0.0 << false;
        QTest::newRow("four fields") << "|5|7.9|1" << -1 << 0.0 << false;
        QTest::newRow("index no number") << "|x|7.995000" << -1 << 0.0 << true;
        QTest::newRow("interval no number") << "|5|fast" << -1 << 0.0 << true;
        QTest::newRow("interval cut short") << "|5|" << -1 << 0.0 << true;
        QTest::newRow("index = sample count") << "|1000|7.0" << -1 << 0.0 << true;
        QTest::newRow("negative index") << "|-1|7.0" << -1 << 0.0 << true;
        // Numbers that parse but are no interval.
        QTest::newRow("infinite interval") << "|6|inf" << -1 << 0.0 << true;
        QTest::newRow("negative infinite interval") << "|6|-inf" << -1 << 0.0 << true;
        QTest::newRow("nan interval") << "|6|nan" << -1 << 0.0 << true;
        QTest::newRow("overflowing interval") << "|6|1e999" << -1 << 0.0 << true;
        QTest::newRow("zero interval") << "|6|0.000000" << -1 << 0.0 << true;
        QTest::newRow("negative interval") << "|6|-2.5" << -1 << 0.0 << true;
        // Below the sampler's resolution of 1e-6 ms: no interval.
        QTest::newRow("tiny interval") << "|6|1e-300" << -1 << 0.0 << true;
        QTest::newRow("smallest interval") << "|6|0.000001" << 6 << 0.000001 << false;
        QTest::newRow("interval nan with CR") << "|5|nan\r" << -1 << 0.0 << true;
    }
    void listData() {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(double, interval);
        QFETCH(bool, diagnostic);
        PollrateProvider provider;
        QSignalSpy received(&provider, &PollrateProvider::receivedCountChanged);
        QSignalSpy rows(provider.durationList(), &QAbstractItemModel::dataChanged);
        QString console;
        {
            ConsoleCapture capture;
            provider.listData(line);
            console = capture.text();
        }
        QCOMPARE(console, diagnostic ? err + '\n' : QString());

        QList<double> durations(1000, 0.0);
        if (index >= 0)
            durations[index] = interval;
        QCOMPARE(provider.pollRate().durations, durations);
        QCOMPARE(provider.receivedCount(), index + 1);
        QCOMPARE(provider.samplesIn(), index >= 0 ? 1 : 0);
        // "exit|0" is no data line, but it ends the run: every sample not in was lost.
        QCOMPARE(provider.complete(), line == "exit|0");
        QCOMPARE(provider.refusedCount(), diagnostic ? 1 : provider.complete() ? 1000 : 0);
        QCOMPARE(received.count(), index >= 0 || diagnostic ? 1 : 0);
        QCOMPARE(rows.count(), index >= 0 ? 1 : 0);
        QCOMPARE(provider.maxText(), index >= 0 ? QString::number(interval, 'f', 3) + " ms" : "----");
        QCOMPARE(provider.minText(), index >= 0 ? QString::number(interval, 'f', 3) + " ms" : "----");
    }

    // 20 samples; index 5 is refused and index 9 never arrives (a line the splitter dropped); the
    // last one is slow. The figures appear when the sampler says it is done, over the 18 samples
    // received: no lost sample counts as a 0 ms interval.
    void completion() {
        PollrateProvider provider;
        QAbstractItemModelTester tester(provider.durationList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        provider.setSampleCount(20);
        provider.reset();
        QSignalSpy complete(&provider, &PollrateProvider::completeChanged);
        QCOMPARE(provider.durationList()->rowCount(), 20);
        QCOMPARE(provider.maxText(), "----");
        QCOMPARE(provider.minText(), "----");

        for (int i = 0; i < 19; ++i) {
            if (i == 5)
                provider.listData("|5|nan\r");
            else if (i != 9)
                provider.listData(QStringLiteral("|%1|7.800000\r").arg(i));
        }
        QVERIFY(!provider.complete());
        QCOMPARE(provider.maxText(), "8.000 ms");
        QCOMPARE(provider.avgText(), "----");
        QCOMPARE(provider.rateText(), "----");
        QCOMPARE(provider.outliersText(), "----");
        QCOMPARE(provider.samplesText(), "17 of 20 · 1 refused");
        QVERIFY(!rowIsOutlier(provider, 18));
        // What a screen reader says of a row with a sample and of one without.
        const auto spoken = [&](int row) {
            return provider.durationList()->index(row).data(DurationListModel::SpokenRole).toString();
        };
        QCOMPARE(spoken(0), "1: 8.000 ms");
        QCOMPARE(spoken(9), "10: ----");

        provider.listData("|19|78.000000\r");
        QVERIFY(!provider.complete()); // the last index is no end of run
        QSignalSpy outlierRows(provider.durationList(), &QAbstractItemModel::dataChanged);
        provider.listData("exit|0");
        QVERIFY(provider.complete());
        QCOMPARE(complete.count(), 1);
        QCOMPARE(provider.receivedCount(), 20);
        QCOMPARE(provider.samplesIn(), 18);
        QCOMPARE(provider.refusedCount(), 2);
        QCOMPARE(provider.samplesText(), "18 of 20 · 2 refused");
        // Mean (17 * 8 + 80) / 18 = 12.0; sd 16.97, so only the 80 is an outlier.
        QCOMPARE(provider.avgText(), "12.000 ms");
        QCOMPARE(provider.rateText(), "83.333 Hz");
        QCOMPARE(provider.outliersText(), "1/18");
        QCOMPARE(provider.maxText(), "80.000 ms");
        QCOMPARE(provider.minText(), "8.000 ms");
        QCOMPARE(provider.outliers(), QList<int>{19});
        QCOMPARE(rowText(provider, 5), "----");
        QCOMPARE(rowText(provider, 9), "----");
        QCOMPARE(rowText(provider, 19), "80.000");
        QCOMPARE(provider.durationList()->index(19).data(DurationListModel::NumberRole).toInt(), 20);
        QVERIFY(rowIsOutlier(provider, 19));
        QVERIFY(!rowIsOutlier(provider, 0));
        QCOMPARE(outlierRows.count(), 1); // the outlier flag

        // The distribution and its file hold the samples received, under the sampler's indexes.
        const PollrateDistribution* d = provider.distribution();
        QCOMPARE(d->count(), 18);
        QCOMPARE(d->indexes().first(3), (QList<int>{0, 1, 2}));
        QVERIFY(!d->indexes().contains(5) && !d->indexes().contains(9));
        QCOMPARE(d->medianText(), "8.000 ms");
        QVERIFY(!d->intervals().contains(0.0));

        provider.reset();
        QVERIFY(!provider.complete());
        QCOMPARE(provider.samplesText(), "");
        QCOMPARE(provider.refusedCount(), 0);
    }

    // Pads of every standard rate: the sampler's scaled figure reads as the true interval and rate
    // on the card, in the distribution and in the file. The sampler prints 6 decimals, so the true
    // interval is rounded to 1e-6 ms: 7.800000 / 0.975 is exactly 8 ms.
    void trueTime_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("125 Hz") << "7.800000" << 8.0 << "125.000 Hz" << "125 Hz" << QByteArray("1,8.000000,0");
        QTest::newRow("250 Hz") << "3.900000" << 4.0 << "250.000 Hz" << "250 Hz" << QByteArray("1,4.000000,0");
        QTest::newRow("500 Hz") << "1.950000" << 2.0 << "500.000 Hz" << "500 Hz" << QByteArray("1,2.000000,0");
        QTest::newRow("1000 Hz") << "0.975000" << 1.0 << "1000.000 Hz" << "1000 Hz" << QByteArray("1,1.000000,0");
        QTest::newRow("2000 Hz") << "0.487500" << 0.5 << "2000.000 Hz" << "2000 Hz" << QByteArray("1,0.500000,0");
        QTest::newRow("4000 Hz") << "0.243750" << 0.25 << "4000.000 Hz" << "4000 Hz" << QByteArray("1,0.250000,0");
        QTest::newRow("8000 Hz") << "0.121875" << 0.125 << "8000.000 Hz" << "8000 Hz" << QByteArray("1,0.125000,0");
        // A printed figure that is not a whole number of nanoseconds of true time rounds to one.
        QTest::newRow("1 ms printed") << "1.000000" << 1.025641 << "975.000 Hz" << "1000 Hz"
                                      << QByteArray("1,1.025641,0");
    }
    void trueTime() {
        QFETCH(QString, printed);
        QFETCH(double, interval);
        QFETCH(QString, rate);
        QFETCH(QByteArray, row);
        PollrateProvider provider;
        provider.setSampleCount(4);
        provider.reset();
        for (int i = 0; i < 4; ++i)
            provider.listData(QStringLiteral("|%1|%2\r").arg(i).arg(printed));
        provider.listData("exit|0");
        QVERIFY(provider.complete());
        QCOMPARE(provider.pollRate().durations, QList<double>(4, interval));
        QCOMPARE(trueIntervalMs(printed.toDouble()), interval);
        QCOMPARE(provider.rateText(), rate);
        QCOMPARE(provider.distribution()->medianRateText(), QString::number(1000.0 / interval, 'f', 3) + " Hz");
        QTEST(provider.distribution()->standardRateText(), "standard");
        QCOMPARE(provider.maxText(), QString::number(interval, 'f', 3) + " ms");
        const QByteArray file = pollrateExportText(provider.distribution()->indexes(),
                                                   provider.distribution()->intervals(),
                                                   provider.distribution()->outliers());
        QCOMPARE(file.split('\n').value(1), row);
    }

    // Figures that would not be numbers are shown as no figure.
    void figuresWithoutANumber() {
        PollrateProvider provider;
        provider.setSampleCount(2);
        provider.reset();
        provider.listData("|0|1e308\r");
        provider.listData("|1|1e308\r");
        provider.listData("exit|0");
        QVERIFY(provider.complete());
        QCOMPARE(provider.avgText(), "----");
        QCOMPARE(provider.rateText(), "----");
    }

    // Choosing another count during a run: an empty record of the new size.
    void resetToAnotherCount() {
        PollrateProvider provider;
        QAbstractItemModelTester tester(provider.durationList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        provider.listData("|0|8.0");
        provider.listData("|1|9.0");
        QSignalSpy modelReset(provider.durationList(), &QAbstractItemModel::modelReset);
        QSignalSpy received(&provider, &PollrateProvider::receivedCountChanged);
        provider.setSampleCount(2000);
        provider.reset();
        QCOMPARE(modelReset.count(), 1);
        QCOMPARE(received.count(), 1);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.durationList()->rowCount(), 2000);
        QCOMPARE(rowText(provider, 0), "----");
        QCOMPARE(provider.pollRate().durations, QList<double>(2000, 0.0));
        QCOMPARE(provider.maxText(), "----");
        QCOMPARE(provider.minText(), "----");
        provider.listData("|1999|8.0");
        QVERIFY(!provider.complete());
        QCOMPARE(provider.samplesIn(), 1);
    }

    void settersNotifyOnlyOnChange() {
        PollrateProvider provider;
        QSignalSpy btn(&provider, &PollrateProvider::btnResetChanged);
        QSignalSpy count(&provider, &PollrateProvider::sampleCountChanged);
        provider.setBtnReset(true);
        provider.setBtnReset(true);
        provider.setBtnReset(false);
        provider.setSampleCount(1000);
        provider.setSampleCount(3000);
        QCOMPARE(btn.count(), 2);
        QCOMPARE(count.count(), 1);
    }

    // No sampler beside the app: a diagnostic, no data, and Reset still returns to idle.
    void missingSampler() {
        PollrateProvider provider;
        const QString missing = QDir::temp().filePath("padbench-no-such-dir/stickprobe");
        provider.setSamplerProgram(missing);
        ConsoleCapture console;
        provider.getStd();
        provider.setBtnReset(true);
        QTRY_VERIFY_WITH_TIMEOUT(console.text().contains("Cannot start the sampler " + missing), 20000);
        QCOMPARE(console.count("Start subTask[duration]"), 1);
        QCOMPARE(provider.receivedCount(), 0);
        provider.reset();
        provider.setBtnReset(false);
        QCOMPARE(provider.receivedCount(), 0);
        QVERIFY(!processList().contains(provider.process()));
    }

    // The lines of one batch are one change for the page: the counters, the rows (one span) and
    // the figures are told once, after the whole batch is in, with the values of its last line.
    // Lines fed one at a time (listData) are each a change of their own, as before.
    void batchIsOneChange() {
        FakeSampler fake(R"(printf '%s\r\n' start\|0 'duration test' \|0\|7.8 \|1\|9.75 \|2\|3.9 \|3\|7.8
until [ -e "$MARKER" ]; do sleep 0.02; done
printf 'exit|0')");
        PollrateProvider provider;
        QAbstractItemModelTester tester(provider.durationList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        provider.setSampleCount(4);
        provider.reset();
        QSignalSpy received(&provider, &PollrateProvider::receivedCountChanged);
        QSignalSpy figures(&provider, &PollrateProvider::figuresChanged);
        QSignalSpy rows(provider.durationList(), &QAbstractItemModel::dataChanged);
        QStringList maxSeen;
        connect(&provider, &PollrateProvider::receivedCountChanged, &provider,
                [&] { maxSeen << QString::number(provider.receivedCount()) + " " + provider.maxText(); });

        provider.getStd();
        QTRY_COMPARE_WITH_TIMEOUT(provider.receivedCount(), 4, 20000);
        QCOMPARE(received.count(), 1);
        QCOMPARE(maxSeen, QStringList{"4 10.000 ms"});
        QCOMPARE(figures.count(), 1);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(rows.at(0).at(1).toModelIndex().row(), 3);
        QCOMPARE(rowText(provider, 2), "4.000");
        QCOMPARE(provider.minText(), "4.000 ms");

        QFile go(fake.marker());
        QVERIFY(go.open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(provider.complete(), 20000);
        QCOMPARE(provider.avgText(), "7.500 ms");
        provider.reset();
    }

    // A reset to a shorter record in the middle of a batch (here on the sampler's pad line): the
    // rows gathered before it belong to the old record and are never told (they would be rows the
    // new one does not have), nor is anything after it.
    void resetInsideABatch() {
        FakeSampler fake(R"(printf '%s\r\n' start\|0 \|0\|7.8 \|5\|7.8 pad\|X \|6\|7.8
exec sleep 30)");
        PollrateProvider provider;
        QAbstractItemModelTester tester(provider.durationList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        provider.setSampleCount(10);
        provider.reset();
        QSignalSpy rows(provider.durationList(), &QAbstractItemModel::dataChanged);
        connect(&provider, &PollrateProvider::measuredPadChanged, &provider, [&] {
            provider.setSampleCount(2);
            provider.reset();
        });

        provider.getStd();
        QTRY_COMPARE_WITH_TIMEOUT(provider.durationList()->rowCount(), 2, 20000);
        QTest::qWait(100);
        QCOMPARE(rows.count(), 0);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.pollRate().durations, QList<double>(2, 0.0));
    }

    // Reset right after Begin, before the event loop has seen the child start: the child is
    // killed and the lines it had already written never reach the fresh record.
    void resetWhileStarting() {
        FakeSampler fake(R"(printf '%s\n' "$@" > "$MARKER.args"
printf 'start|0\r\nduration test\r\n|0|8.0\r\n|1|9.0\r\n'
: > "$MARKER"
exec sleep 30)");
        PollrateProvider provider;
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        provider.setSampleCount(2000);
        provider.reset();

        provider.getStd();
        QVERIFY(fake.waitForMarkerBlocking());
        const qint64 pid = provider.process()->processId();
        provider.reset();

        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);
        QTest::qWait(100);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.pollRate().durations, QList<double>(2000, 0.0));
        QFile args(fake.marker() + ".args");
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("duration\n2000\n"));
    }
};

QTEST_GUILESS_MAIN(TestPollrateProvider)
#include "tst_pollrate_provider.moc"
