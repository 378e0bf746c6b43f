#include "chart_window.h"

namespace {

struct Range {
    double min;
    double max;
};

// Moves a window of unchanged span by `shift`, stopping at whichever end it would pass.
Range shifted(Range r, double shift) {
    const double span = r.max - r.min;
    r.min += shift;
    r.max += shift;
    if (r.min < ChartWindow::axisMin)
        return {ChartWindow::axisMin, ChartWindow::axisMin + span};
    if (r.max > ChartWindow::axisMax)
        return {ChartWindow::axisMax - span, ChartWindow::axisMax};
    return r;
}

// A window of `span` around the centre of `r`, pushed back inside the range.
Range rescaled(Range r, double span) {
    const double centre = (r.min + r.max) / 2;
    r.min = centre - span / 2;
    r.max = centre + span / 2;
    if (r.min < ChartWindow::axisMin) {
        r.min = ChartWindow::axisMin;
        r.max = span + ChartWindow::axisMin;
    }
    if (r.max > ChartWindow::axisMax) {
        r.max = ChartWindow::axisMax;
        r.min = ChartWindow::axisMax - span;
    }
    return r;
}

} // namespace

ChartWindow::ChartWindow(QObject* parent) : QObject(parent) {}

void ChartWindow::moveChart(ChartWindow::PanEvent event, QPointF position) {
    if (event == PanStart) {
        m_lastPointer = position;
        return;
    }
    if (event != PanUpdate)
        return;

    const QPointF travel = position - m_lastPointer;
    m_lastPointer = position;
    // Dragging right shows what lies further left; the pointer's y grows downwards, the axis' upwards.
    const Range x = shifted({m_minX, m_maxX}, -travel.x() / dragDivisor * (m_maxX - m_minX));
    const Range y = shifted({m_minY, m_maxY}, travel.y() / dragDivisor * (m_maxY - m_minY));
    setWindow(x.min, x.max, y.min, y.max);
}

void ChartWindow::scaleChart(double value) {
    if (value != m_zoomLevel) {
        m_zoomLevel = value;
        emit zoomLevelChanged();
    }
    const double span = fullSpan * (1 - value);
    const Range x = rescaled({m_minX, m_maxX}, span);
    const Range y = rescaled({m_minY, m_maxY}, span);
    setWindow(x.min, x.max, y.min, y.max);
}

void ChartWindow::setWindow(double minX, double maxX, double minY, double maxY) {
    if (minX == m_minX && maxX == m_maxX && minY == m_minY && maxY == m_maxY)
        return;
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
    emit windowChanged();
}
