// When each report was made, on the holder's clock: SDL's stamps placed by the smallest delivery
// delay seen, reports without a stamp where they came, none after it came.
#include "routes/gamepad_test/stick_check/models/report_times.h"

#include <QtTest>

using Reports = QList<QPair<qint64, quint32>>; // came at (holder's ms), SDL's stamp
Q_DECLARE_METATYPE(Reports)

class TestReportTimes : public QObject {
    Q_OBJECT
private slots:
    void place_data() {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<QList<qint64>>("placed");
        QTest::newRow("no stamps: where they came")
            << Reports{{100, 0}, {110, 0}, {111, 0}} << QList<qint64>{100, 110, 111};
        QTest::newRow("on time: where they came")
            << Reports{{1000, 5000}, {1010, 5010}, {1020, 5020}} << QList<qint64>{1000, 1010, 1020};
        // The thread was held up for 100 ms: three reports came at once, placed where they were made.
        QTest::newRow("held up: placed by their stamps")
            << Reports{{1000, 5000}, {1130, 5010}, {1130, 5020}, {1131, 5030}, {1040, 5040}}
            << QList<qint64>{1000, 1010, 1020, 1030, 1040};
        // The first one came late: the next shows the delay was smaller, and is placed when it came,
        // before the first.
        QTest::newRow("the first came late")
            << Reports{{1050, 5000}, {1015, 5010}, {1020, 5020}} << QList<qint64>{1050, 1015, 1020};
        QTest::newRow("SDL's millisecond count wraps")
            << Reports{{1000, 0xFFFFFFF6u}, {1010, 0u + 1u}, {1020, 11u}} << QList<qint64>{1000, 1010, 1020};
        // A report without a stamp among stamped ones is placed where it came, no earlier than the last.
        QTest::newRow("a report without a stamp")
            << Reports{{1000, 5000}, {1100, 0}, {1200, 5050}} << QList<qint64>{1000, 1100, 1100};
    }
    void place() {
        QFETCH(Reports, reports);
        QFETCH(QList<qint64>, placed);
        ReportTimes times;
        QList<qint64> got;
        for (const auto& [came, stamp] : reports)
            got << times.place(came, stamp);
        QCOMPARE(got, placed);
        times.reset();
        QCOMPARE(times.place(10, 9999), 10);
    }
};

QTEST_APPLESS_MAIN(TestReportTimes)
#include "tst_report_times.moc"
