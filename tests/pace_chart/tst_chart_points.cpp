// The dots of the pace charts: which stick an entry shows for each tested axis, and the point
// lists that replace a chart's series.
#include "routes/gamepad_test/resolution/chart/chart_points.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QtTest>

namespace {

using Points = QList<QPointF>;

// A sample line with raw SDL values (y grows downwards).
QString line(int index, int lx, int ly, int rx, int ry) {
    return QStringLiteral("|%1|%2|%3|%4|%5|1.000000\r").arg(index).arg(lx).arg(ly).arg(rx).arg(ry);
}

const QPointF placeholder(-65535, -65535);

} // namespace

class TestChartPoints : public QObject {
    Q_OBJECT

private slots:
    void pairByAxis_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QPointF>("dot");

        const QString sample = line(1, 1000, -2000, 300, 400);
        QTest::newRow("0 left X") << 0 << sample << QPointF(1000, 2000);
        QTest::newRow("1 left Y") << 1 << sample << QPointF(1000, 2000);
        QTest::newRow("2 right X") << 2 << sample << QPointF(300, -400);
        QTest::newRow("3 right Y") << 3 << sample << QPointF(300, -400);
        QTest::newRow("stick ends") << 3 << line(1, 0, 0, -32768, -32768) << QPointF(-32768, 32768);
    }

    // The chart shows the whole stick of the tested axis, up pointing up.
    void pairByAxis() {
        QFETCH(int, axis);
        QFETCH(QString, sample);
        QFETCH(QPointF, dot);

        ResolutionProvider provider;
        provider.setTestAxis(axis);
        provider.reset();
        provider.listData(line(0, 5, 5, 5, 5));
        provider.listData(sample);
        QCOMPARE(liveChartPoints(provider), Points{dot});
        QCOMPARE(entryPair(provider.model().entries[1], axis), dot);
    }

    // Small chart: entry 0 never shows, each line adds its dot in index order, a reset empties it.
    void livePoints() {
        ResolutionProvider provider;
        provider.setSampleCount(5);
        provider.reset();
        QCOMPARE(liveChartPoints(provider), Points{});

        provider.listData(line(0, 100, -100, 0, 0));
        QCOMPARE(liveChartPoints(provider), Points{});

        provider.listData(line(1, 110, -120, 0, 0));
        provider.listData(line(2, 130, -140, 0, 0));
        QCOMPARE(liveChartPoints(provider), (Points{{110, 120}, {130, 140}}));

        provider.listData(line(4, 150, -160, 0, 0)); // entry 3 lost: its placeholder lies off the chart
        QCOMPARE(liveChartPoints(provider), (Points{{110, 120}, {130, 140}, placeholder, {150, 160}}));

        provider.reset();
        QCOMPARE(liveChartPoints(provider), Points{});
    }

    // Large chart: every entry from 1 to the last, whether its line has come or not.
    void allPoints() {
        ResolutionProvider provider;
        provider.setSampleCount(4);
        provider.reset();
        QCOMPARE(allChartPoints(provider), (Points{placeholder, placeholder, placeholder}));

        provider.listData(line(0, 100, -100, 0, 0));
        provider.listData(line(1, 110, -120, 0, 0));
        QCOMPARE(allChartPoints(provider), (Points{{110, 120}, placeholder, placeholder}));

        provider.setSampleCount(1);
        provider.reset();
        QCOMPARE(allChartPoints(provider), Points{});
    }
};

QTEST_GUILESS_MAIN(TestChartPoints)
#include "tst_chart_points.moc"
