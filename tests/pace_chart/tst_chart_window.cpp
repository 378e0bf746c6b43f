// The visible window of the pace charts: dragging, zooming and their clamping at the range ends.
#include "routes/gamepad_test/resolution/chart/chart_window.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// One user action on a chart: a pointer event or a slider value.
struct Step {
    bool zoom = false;
    double value = 0.0;
    ChartWindow::PanEvent event = ChartWindow::OtherTouch;
    QPointF position;
};

using Steps = QList<Step>;

Step zoom(double value) {
    return {true, value, ChartWindow::OtherTouch, {}};
}

Step pan(ChartWindow::PanEvent event, double x, double y) {
    return {false, 0.0, event, {x, y}};
}

// A drag by (dx, dy) pixels in one pan update.
Steps drag(double dx, double dy) {
    return {pan(ChartWindow::PanStart, 100, 100), pan(ChartWindow::PanUpdate, 100 + dx, 100 + dy)};
}

void run(ChartWindow& window, const Steps& steps) {
    for (const Step& step : steps) {
        if (step.zoom)
            window.scaleChart(step.value);
        else
            window.moveChart(step.event, step.position);
    }
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestChartWindow : public QObject {
    Q_OBJECT

private slots:
    void window_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<double>("minX");
        QTest::addColumn<double>("maxX");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");

        QTest::newRow("full range at the start") << Steps{} << -32768.0 << 32767.0 << -32768.0 << 32767.0;
        QTest::newRow("drag right at the full window stops at the left edge")
            << drag(100, 0) << -32768.0 << 32767.0 << -32768.0 << 32767.0;
        QTest::newRow("drag down at the full window stops at the top edge")
            << drag(0, 100) << -32768.0 << 32767.0 << -32768.0 << 32767.0;
        QTest::newRow("zoom 0.5 keeps the centre")
            << Steps{zoom(0.5)} << -16384.25 << 16383.25 << -16384.25 << 16383.25;
        // 20 pixels are a tenth of the span, 3276.75 units; the dots follow the pointer.
        QTest::newRow("drag right moves the window left")
            << (Steps{zoom(0.5)} + drag(20, 0)) << -19661.0 << 13106.5 << -16384.25 << 16383.25;
        QTest::newRow("drag down moves the window up")
            << (Steps{zoom(0.5)} + drag(0, 20)) << -16384.25 << 16383.25 << -13107.5 << 19660.0;
        QTest::newRow("drag left past the right edge")
            << (Steps{zoom(0.5)} + drag(-200, 0)) << -0.5 << 32767.0 << -16384.25 << 16383.25;
        QTest::newRow("drag up past the bottom edge")
            << (Steps{zoom(0.5)} + drag(0, -200)) << -16384.25 << 16383.25 << -32768.0 << -0.5;
        QTest::newRow("each update moves by the travel since the previous event")
            << Steps{zoom(0.5), pan(ChartWindow::PanStart, 50, 50), pan(ChartWindow::OtherTouch, 500, 500),
                     pan(ChartWindow::PanUpdate, 60, 50), pan(ChartWindow::PanUpdate, 70, 50)}
            << -19661.0 << 13106.5 << -16384.25 << 16383.25;
        QTest::newRow("zoom 0.99 dragged to the top right corner")
            << (Steps{zoom(0.99)} + drag(-1000000, 1000000)) << 32111.65 << 32767.0 << 32111.65 << 32767.0;
        QTest::newRow("zoom 0.99 then back to 0.5 at the top edge")
            << (Steps{zoom(0.99)} + drag(-1000000, 1000000) + Steps{zoom(0.5)}) << -0.5 << 32767.0 << -0.5 << 32767.0;
        QTest::newRow("zoom 0.99 then back to 0.5 at the bottom edge")
            << (Steps{zoom(0.99)} + drag(1000000, -1000000) + Steps{zoom(0.5)}) << -32768.0 << -0.5 << -32768.0 << -0.5;
        QTest::newRow("zoom out from a moved window returns to the full range")
            << (Steps{zoom(0.5)} + drag(20, 20) + Steps{zoom(0)}) << -32768.0 << 32767.0 << -32768.0 << 32767.0;
    }

    void window() {
        QFETCH(Steps, steps);
        QFETCH(double, minX);
        QFETCH(double, maxX);
        QFETCH(double, minY);
        QFETCH(double, maxY);

        ChartWindow window;
        run(window, steps);
        QCOMPARE(window.minX(), minX);
        QCOMPARE(window.maxX(), maxX);
        QCOMPARE(window.minY(), minY);
        QCOMPARE(window.maxY(), maxY);
        QCOMPARE(window.maxX() - window.minX(), window.maxY() - window.minY());
    }

    // Bindings hear of a change only when there is one.
    void notifications() {
        ChartWindow window;
        QSignalSpy windowSpy(&window, &ChartWindow::windowChanged);
        QSignalSpy zoomSpy(&window, &ChartWindow::zoomLevelChanged);

        run(window, drag(100, 100)); // blocked at both edges
        window.scaleChart(0);
        QCOMPARE(windowSpy.count(), 0);
        QCOMPARE(zoomSpy.count(), 0);

        window.scaleChart(0.5);
        QCOMPARE(window.zoomLevel(), 0.5);
        QCOMPARE(windowSpy.count(), 1);
        QCOMPARE(zoomSpy.count(), 1);

        window.scaleChart(0.5);
        run(window, drag(0, 0));
        QCOMPARE(windowSpy.count(), 1);
        QCOMPARE(zoomSpy.count(), 1);

        run(window, drag(10, 0));
        QCOMPARE(windowSpy.count(), 2);
        QCOMPARE(zoomSpy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChartWindow)
#include "tst_chart_window.moc"
