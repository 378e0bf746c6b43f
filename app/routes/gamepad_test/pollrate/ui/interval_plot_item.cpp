/*
 * Draws the frame of an interval plot and leaves the data to the subclass. paint takes the scale
 * from yAxis, draws the grid and y labels, calls paintData, and then adds the axes and titles.
 * paintData places its x labels through paintXTick, which notes the span of each in m_xLabels to
 * keep them apart. A new or changed distribution, a new size and a new look each ask for a
 * repaint.
 */
#include "interval_plot_item.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Room around the plot area: labels and title on the left and at the bottom.
constexpr qreal kLeftRoom = 58;
constexpr qreal kBottomRoom = 44;
constexpr qreal kTopRoom = 8;
constexpr qreal kRightRoom = 12;

} // namespace

IntervalPlotItem::IntervalPlotItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &IntervalPlotItem::lookChanged, this, [this] { update(); });
}

void IntervalPlotItem::setDistribution(PollrateDistribution* distribution) {
    if (distribution == m_distribution)
        return;
    // Cut first, or changes of the old distribution would go on repainting this item.
    disconnect(m_changed);
    m_distribution = distribution;
    if (distribution)
        m_changed = connect(distribution, &PollrateDistribution::changed, this, [this] { update(); });
    emit distributionChanged();
    update();
}

QRectF IntervalPlotItem::plotArea() const {
    // An item narrower than the 70 pixels of side room gets an empty plot area, not a negative
    // width.
    const qreal w = std::max<qreal>(0, width() - kLeftRoom - kRightRoom);
    const qreal h = std::max<qreal>(0, height() - kTopRoom - kBottomRoom);
    return {kLeftRoom, kTopRoom, w, h};
}

void IntervalPlotItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        emit layoutChanged();
        update();
    }
}

double IntervalPlotItem::yPosition(const YAxis& axis, double value, const QRectF& area) const {
    const double span = axis.max - axis.min;
    // The share runs from 0 at the bottom to 1 at the top. On an axis from 0 to 20, a value of 5
    // has the share 0.25 and lies 50 pixels above the bottom of a 200 pixel area. An axis without
    // a span puts every value at half height.
    const double share = span > 0.0 ? (value - axis.min) / span : 0.5;
    return area.bottom() - share * area.height();
}

QString IntervalPlotItem::tickText(double value, double step) {
    int decimals = 0;
    // A step of 0.05 gives 1.30, rounded up to 2 decimals. The 1e-9 keeps a step of 0.01 at 2
    // should its logarithm come out a hair too large.
    if (step > 0.0 && step < 1.0)
        decimals = std::min(4, int(std::ceil(-std::log10(step) - 1e-9)));
    // Rounding can leave the zero tick slightly negative, which could print as "-0".
    if (std::abs(value) < step * 1e-6)
        value = 0.0;
    return QString::number(value, 'f', decimals);
}

bool IntervalPlotItem::paintXTick(QPainter* painter, const QRectF& area, double x, const QString& text) {
    const QFontMetricsF metrics(m_font);
    const qreal w = metrics.horizontalAdvance(text);
    // Kept inside the item, also for the labels at either end.
    const qreal left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
    constexpr qreal kGap = 8;
    // The first label wins: beside one that ends at 140, a label starting at 145 is dropped
    // together with its tick mark, one at 148 is drawn. Callers must therefore place the important
    // labels first.
    for (const auto& [l, r] : std::as_const(m_xLabels)) {
        if (left < r + kGap && left + w + kGap > l)
            return false;
    }
    m_xLabels.append({left, left + w});
    painter->setPen(QPen(m_axisColor, 1));
    painter->drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + kTickLength));
    painter->setPen(m_textColor);
    painter->drawText(QPointF(left, area.bottom() + kTickLength + metrics.ascent() + 1), text);
    return true;
}

void IntervalPlotItem::paint(QPainter* painter) {
    const QRectF area = plotArea();
    // Spans left from the last pass would block the same labels in this one.
    m_xLabels.clear();
    if (area.width() < 10 || area.height() < 10)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);

    if (hasData()) {
        // The y labels and their grid lines, under the data.
        const YAxis axis = yAxis();
        // The first gap sets the decimals of all y labels; a single tick gives 0 and so no
        // decimals.
        const double step = axis.ticks.size() > 1 ? axis.ticks[1] - axis.ticks[0] : 0.0;
        QColor grid = m_axisColor;
        grid.setAlphaF(0.25);
        for (double tick : axis.ticks) {
            const qreal y = yPosition(axis, tick, area);
            painter->setPen(QPen(grid, 1));
            painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter->setPen(QPen(m_axisColor, 1));
            painter->drawLine(QPointF(area.left() - kTickLength, y), QPointF(area.left(), y));
            const QString text = tickText(tick, step);
            painter->setPen(m_textColor);
            painter->drawText(
                QPointF(area.left() - kTickLength - 3 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2 - 1),
                text);
        }
        paintData(painter, area);
    }

    // The axes: left and bottom.
    painter->setPen(QPen(m_axisColor, 1));
    // Drawn after the data so that bars do not cover them, and also when there is no data.
    painter->drawLine(area.bottomLeft(), area.topLeft());
    painter->drawLine(area.bottomLeft(), area.bottomRight());

    // The titles: the x title centred under the labels, the y title along the left edge.
    painter->setPen(m_textColor);
    const QRectF xTitle(area.left(), height() - metrics.height() - 1, area.width(), metrics.height());
    painter->drawText(xTitle, Qt::AlignHCenter | Qt::AlignBottom, m_xTitle);
    painter->save();
    // With the origin at the middle of the left edge and a quarter turn, the text runs upwards and
    // the rectangle's width spans the plot's height.
    painter->translate(0, area.center().y());
    painter->rotate(-90);
    painter->drawText(QRectF(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignCenter, m_yTitle);
    painter->restore();
}
