#pragma once

#include <QObject>
#include <QPointF>

// The visible window of one pace chart, in axis units, and the two ways the user changes it:
// dragging (both charts) and the zoom slider (large chart). The horizontal and the vertical span
// are always equal; the window never leaves the stick's range of -32768 to 32767.
class ChartWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(double minX READ minX NOTIFY windowChanged)
    Q_PROPERTY(double maxX READ maxX NOTIFY windowChanged)
    Q_PROPERTY(double minY READ minY NOTIFY windowChanged)
    Q_PROPERTY(double maxY READ maxY NOTIFY windowChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)
public:
    // What the chart's pointer handler reports; only a pan start and a pan update do anything.
    enum PanEvent { PanStart, PanUpdate, OtherTouch };
    Q_ENUM(PanEvent)

    static constexpr double axisMin = -32768.0;
    static constexpr double axisMax = 32767.0;
    static constexpr double fullSpan = axisMax - axisMin;
    // Pointer pixels that move the window by one whole span.
    static constexpr double dragDivisor = 200.0;

    explicit ChartWindow(QObject* parent = nullptr);

    [[nodiscard]] double minX() const { return m_minX; }
    [[nodiscard]] double maxX() const { return m_maxX; }
    [[nodiscard]] double minY() const { return m_minY; }
    [[nodiscard]] double maxY() const { return m_maxY; }
    // The zoom slider value, 0 to 0.99; the visible span is fullSpan * (1 - zoomLevel).
    [[nodiscard]] double zoomLevel() const { return m_zoomLevel; }

    // Drag handler: a pan start remembers the pointer, a pan update moves the window by the
    // pointer's travel since the previous event, in the chart's own coordinates (y grows
    // downwards). The dots follow the pointer; the window stops at the ends of the range.
    Q_INVOKABLE void moveChart(ChartWindow::PanEvent event, QPointF position);
    // Zoom handler: the window takes the slider's span around its current centre, pushed back
    // inside the range where it would pass an end.
    Q_INVOKABLE void scaleChart(double value);

signals:
    void windowChanged();
    void zoomLevelChanged();

private:
    void setWindow(double minX, double maxX, double minY, double maxY);

    double m_minX = axisMin;
    double m_maxX = axisMax;
    double m_minY = axisMin;
    double m_maxY = axisMax;
    double m_zoomLevel = 0.0;
    QPointF m_lastPointer;
};
