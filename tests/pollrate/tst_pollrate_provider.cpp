// The report-rate holder: its line handler, the figures of the result card, completion, reset,
// and the sampler child it starts and kills.
#include "console_capture.h"
#include "fake_sampler.h"

#include "common/process/process_list.h"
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
        QTest::addColumn<double>("interval");
        QTest::addColumn<bool>("diagnostic");
        QTest::newRow("data line") << "|5|7.995000" << 5 << 7.995 << false;
        QTest::newRow("carriage return") << "|5|7.995000\r" << 5 << 7.995 << false;
        QTest::newRow("spaces around fields") << "| 12 | 0.5 \r" << 12 << 0.5 << false;
        QTest::newRow("high index") << "|998|1.0" << 998 << 1.0 << false;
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
        QTest::newRow("tiny interval") << "|6|1e-300" << 6 << 1e-300 << false;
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
        QCOMPARE(received.count(), index >= 0 ? 1 : 0);
        QCOMPARE(rows.count(), index >= 0 ? 1 : 0);
        QCOMPARE(provider.maxText(), index >= 0 ? QString::number(interval, 'f', 3) + " ms" : "----");
        QCOMPARE(provider.minText(), index >= 0 ? QString::number(interval, 'f', 3) + " ms" : "----");
    }

    // 20 samples, index 5 never arrives, the last one is slow: the figures appear only with the
    // last line, which completes the run although an entry is missing.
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
            if (i != 5)
                provider.listData(QStringLiteral("|%1|8.000000\r").arg(i));
        }
        QVERIFY(!provider.complete());
        QCOMPARE(provider.maxText(), "8.000 ms");
        QCOMPARE(provider.avgText(), "----");
        QCOMPARE(provider.rateText(), "----");
        QCOMPARE(provider.outliersText(), "--/---");
        QVERIFY(!rowIsOutlier(provider, 18));

        QSignalSpy outlierRows(provider.durationList(), &QAbstractItemModel::dataChanged);
        provider.listData("|19|80.000000\r");
        QVERIFY(provider.complete());
        QCOMPARE(complete.count(), 1);
        QCOMPARE(provider.receivedCount(), 20);
        // Mean 224 / 20 = 11.2 with the missing 0.0; sd 15.88, so only the 80 is an outlier.
        QCOMPARE(provider.avgText(), "11.200 ms");
        QCOMPARE(provider.rateText(), "89.286 hz");
        QCOMPARE(provider.outliersText(), "1/20");
        QCOMPARE(provider.maxText(), "80.000 ms");
        QCOMPARE(provider.minText(), "8.000 ms");
        QCOMPARE(provider.outliers(), QList<int>{19});
        QCOMPARE(rowText(provider, 5), "****");
        QCOMPARE(rowText(provider, 19), "80.000");
        QCOMPARE(provider.durationList()->index(19).data(DurationListModel::NumberRole).toInt(), 20);
        QVERIFY(rowIsOutlier(provider, 19));
        QVERIFY(!rowIsOutlier(provider, 0));
        QCOMPARE(outlierRows.count(), 2); // the new sample, then its outlier flag

        // A late line for an earlier index sets receivedCount back; the run is no longer complete.
        provider.listData("|3|8.000000\r");
        QVERIFY(!provider.complete());
        QCOMPARE(complete.count(), 2);
        QVERIFY(!rowIsOutlier(provider, 19));
        QCOMPARE(provider.avgText(), "----");
    }

    // Figures that would not be numbers are shown as no figure.
    void figuresWithoutANumber() {
        PollrateProvider provider;
        provider.setSampleCount(2);
        provider.reset();
        provider.listData("|0|1e-320\r");
        provider.listData("|1|1e-320\r");
        QVERIFY(provider.complete());
        QCOMPARE(provider.rateText(), "----");

        provider.reset();
        provider.listData("|0|1e308\r");
        provider.listData("|1|1e308\r");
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
        QCOMPARE(rowText(provider, 0), "****");
        QCOMPARE(provider.pollRate().durations, QList<double>(2000, 0.0));
        QCOMPARE(provider.maxText(), "----");
        QCOMPARE(provider.minText(), "----");
        provider.listData("|1999|8.0");
        QVERIFY(provider.complete());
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
