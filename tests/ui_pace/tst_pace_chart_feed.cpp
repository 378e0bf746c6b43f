// The series feed of the pace charts: the live feed appends new lines in one batch per pass of
// the event loop and starts over after a reset; the one-time feed takes the entries once.
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/resolution/ui/pace_chart_feed.h"

#include <QScatterSeries>
#include <QtTest>

namespace {

using Points = QList<QPointF>;

// A sample line with raw SDL values for the left stick (y grows downwards).
QString line(int index, int lx, int ly) {
    return QStringLiteral("|%1|%2|%3|0|0|1.000000\r").arg(index).arg(lx).arg(ly);
}

} // namespace

class TestPaceChartFeed : public QObject {
    Q_OBJECT

private slots:
    void live() {
        ResolutionProvider provider;
        provider.setSampleCount(6);
        provider.reset();
        QScatterSeries series;
        series.append(5, 5); // whatever the series held before goes
        PaceChartFeed feed;
        feed.setProvider(&provider);
        feed.setSeries(&series);
        feed.componentComplete();
        QCOMPARE(series.points(), Points{});

        provider.listData(line(0, 100, -100));
        provider.listData(line(1, 110, -120));
        provider.listData(line(2, 130, -140));
        QTRY_COMPARE(series.points(), (Points{{110, 120}, {130, 140}}));

        // A reset and the first lines of the next run in one pass: the old dots must not stay.
        provider.reset();
        provider.listData(line(0, 1, -1));
        provider.listData(line(1, 2, -2));
        provider.listData(line(2, 3, -3));
        provider.listData(line(3, 4, -4));
        QTRY_COMPARE(series.points(), (Points{{2, 2}, {3, 3}, {4, 4}}));

        // A line of an earlier index makes the run shorter.
        provider.listData(line(1, 7, -7));
        QTRY_COMPARE(series.points(), (Points{{7, 7}}));

        provider.reset();
        QTRY_COMPARE(series.points(), Points{});
    }

    void once() {
        ResolutionProvider provider;
        provider.setSampleCount(3);
        provider.reset();
        provider.listData(line(0, 100, -100));
        provider.listData(line(1, 110, -120));
        QScatterSeries series;
        PaceChartFeed feed;
        feed.setLive(false);
        feed.setSeries(&series);
        feed.setProvider(&provider);
        QCOMPARE(series.points(), Points{}); // nothing before the feed is complete
        feed.componentComplete();
        const Points taken{{110, 120}, {-65535, -65535}};
        QCOMPARE(series.points(), taken);

        provider.listData(line(2, 130, -140));
        provider.reset();
        QTest::qWait(50);
        QCOMPARE(series.points(), taken);
    }
};

QTEST_MAIN(TestPaceChartFeed)
#include "tst_pace_chart_feed.moc"
