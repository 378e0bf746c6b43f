// The interval statistics and the figures of the report-rate record.
#include "common/function/statistics.h"
#include "routes/gamepad_test/pollrate/models/pollrate_model.h"

#include <QtTest>

#include <cmath>

class TestPollrateStatistics : public QObject {
    Q_OBJECT

private slots:
    // 999 intervals of 8 ms and one of 80 ms at the end.
    void oneSlowReport() {
        PollRate record(1000);
        for (double& d : record.durations)
            d = 8.0;
        record.durations.last() = 80.0;
        record.max = 80.0;
        record.min = 8.0;

        QCOMPARE(record.avg(), 8.072);
        QVERIFY(qAbs(calculateStandardDeviation(record.durations, record.avg()) - 2.2757) < 1e-4);
        QCOMPARE(record.outliers(), QList<int>{999});
        QCOMPARE(record.avgString(), "8.072 ms");
        QCOMPARE(record.rateString(), "123.885 Hz");
        QCOMPARE(record.outliersPercent(), "1/1000");
        QCOMPARE(record.maxString(), "80.000 ms");
        QCOMPARE(record.minString(), "8.000 ms");
    }

    // An outlier lies strictly more than three standard deviations from the mean.
    void outliers_data() {
        QTest::addColumn<QList<double>>("list");
        QTest::addColumn<QList<int>>("outliers");
        QTest::newRow("all equal: deviation 0 is not above 0") << QList<double>(1000, 8.0) << QList<int>{};
        // Nine 0s and a 10: mean 1, sd exactly 3, the 10 lies exactly 3 sd away.
        QTest::newRow("exactly three sd") << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 10} << QList<int>{};
        // Ten 0s and an 11: mean 1, sd sqrt(10), the 11 lies 10 away.
        QTest::newRow("beyond three sd") << QList<double>{11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0};
        QTest::newRow("slow and fast reports, in index order") << [] {
            QList<double> l(200, 8.0);
            l[150] = 0.5;
            l[20] = 30.0;
            return l;
        }() << QList<int>{20, 150};
    }
    void outliers() {
        QFETCH(QList<double>, list);
        QFETCH(QList<int>, outliers);
        QCOMPARE(findOutliers(list), outliers);
    }

    void allEqual() {
        PollRate record(1000);
        for (double& d : record.durations)
            d = 4.0;
        QCOMPARE(calculateStandardDeviation(record.durations, record.avg()), 0.0);
        QCOMPARE(record.outliersPercent(), "0/1000");
        QCOMPARE(record.rateString(), "250.000 Hz");
    }

    void freshRecord() {
        const PollRate record(2000);
        QCOMPARE(record.durations, QList<double>(2000, 0.0));
        QCOMPARE(record.max, 0.0);
        QCOMPARE(record.min, 9999.0);
        QCOMPARE(record.avg(), 0.0);
        QVERIFY(std::isinf(record.rate()));
    }
};

QTEST_GUILESS_MAIN(TestPollrateStatistics)
#include "tst_pollrate_statistics.moc"
