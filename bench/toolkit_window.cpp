// The toolkit's own share of padbench's start-up and memory: the smallest window made of what the
// app is made of, for bench_startup to measure beside the app. A QApplication (the charts need
// one), the Material style, a frameless 900 x 800 ApplicationWindow with a coloured strip across
// its top, one Chinese label in bold and, with the argument "chart", one Qt Charts scatter chart
// of 200 x 200 with a few dots, as the pace page has.
//
// Usage: bench_toolkit_window [chart]
// First frame: bench_startup reads the strip's colour (kStripColour) at (300, 20) and the window's
// colour (kSurfaceColour) at (5, 450).
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <cstring>

namespace {

constexpr const char* kControls = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 900
    height: 800
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#fdfbff"
    Rectangle { width: parent.width; height: 45; color: "#415f91" }
    Label {
        anchors.centerIn: parent
        text: "回报率测试"
        font.pixelSize: 14
        font.weight: Font.Bold
    }
}
)";

constexpr const char* kControlsAndChart = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtCharts

ApplicationWindow {
    width: 900
    height: 800
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#fdfbff"
    Rectangle { width: parent.width; height: 45; color: "#415f91" }
    Label {
        anchors.centerIn: parent
        text: "回报率测试"
        font.pixelSize: 14
        font.weight: Font.Bold
    }
    ChartView {
        x: 100
        y: 100
        width: 200
        height: 200
        legend.visible: false
        antialiasing: true
        ValueAxis { id: axisX; min: -32768; max: 32767; labelsVisible: false }
        ValueAxis { id: axisY; min: -32768; max: 32767; labelsVisible: false }
        ScatterSeries {
            axisX: axisX
            axisY: axisY
            markerSize: 4
            XYPoint { x: 0; y: 0 }
            XYPoint { x: 1000; y: 2000 }
            XYPoint { x: -3000; y: 500 }
        }
    }
}
)";

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const bool chart = argc > 1 && std::strcmp(argv[1], "chart") == 0;
    QQmlApplicationEngine engine;
    engine.loadData(chart ? kControlsAndChart : kControls);
    if (engine.rootObjects().isEmpty())
        return 1;
    return QApplication::exec();
}
