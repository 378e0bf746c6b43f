#include "interval_scatter_item.h"

#include "routes/gamepad_test/pollrate/models/axis_ticks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kDot = 3;      // side of a dot
constexpr qreal kTriangle = 5; // half the base of an off-scale mark

} // namespace

IntervalScatterItem::IntervalScatterItem(QQuickItem* parent) : IntervalPlotItem(parent) {}

IntervalPlotItem::YAxis IntervalScatterItem::yAxis() const {
    YAxis axis;
    if (!hasData())
        return axis;
    const IntervalHistogram& h = distribution()->histogram();
    double low = h.regularLow;
    double high = h.regularHigh;
    // A little room above and below the dots; a flat run gets a band around its value.
    const double pad = high > low ? 0.08 * (high - low) : std::max(0.05 * std::abs(low), 0.001);
    axis.min = low - pad;
    axis.max = high + pad;
    axis.ticks = axisTicks(axis.min, axis.max, 6);
    return axis;
}

qreal IntervalScatterItem::xPosition(qsizetype index, const QRectF& area) const {
    // A little inside the axes, so that the first dot or mark does not sit on the y axis.
    constexpr qreal kInset = 6;
    const qsizetype n = distribution()->count();
    return n > 1 ? area.left() + kInset + double(index) / double(n - 1) * (area.width() - 2 * kInset)
                 : area.center().x();
}

QPointF IntervalScatterItem::dotPosition(int index) const {
    if (!hasData() || index < 0 || index >= distribution()->count())
        return {};
    const QRectF area = plotArea();
    const YAxis axis = yAxis();
    const qreal y = yPosition(axis, distribution()->intervals()[index], area);
    return {xPosition(index, area), std::clamp(y, area.top(), area.bottom())};
}

bool IntervalScatterItem::dotOffScale(int index) const {
    if (!hasData() || index < 0 || index >= distribution()->count())
        return false;
    const YAxis axis = yAxis();
    const double v = distribution()->intervals()[index];
    return v < axis.min || v > axis.max;
}

void IntervalScatterItem::paintData(QPainter* painter, const QRectF& area) {
    const PollrateDistribution& d = *distribution();
    const QList<double>& intervals = d.intervals();
    const YAxis axis = yAxis();

    // The x labels: sample numbers from 1, as the list counts them.
    const QFontMetricsF metrics(labelFont());
    const int maxTicks = std::max(2, int(area.width() / (metrics.horizontalAdvance("0000") + 20)));
    for (double tick : axisTicks(1, double(std::max<qsizetype>(2, intervals.size())), maxTicks))
        paintXTick(painter, area, xPosition(qsizetype(tick) - 1, area), QString::number(qint64(tick)));

    // All dots of one colour in one call.
    QList<QRectF> regular;
    QList<QRectF> outliers;
    QPainterPath marks;
    // Marks of neighbouring samples overlap; each is filled whole.
    marks.setFillRule(Qt::WindingFill);
    regular.reserve(intervals.size());
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        const qreal x = xPosition(i, area);
        const double v = intervals[i];
        if (v > axis.max || v < axis.min) {
            const bool above = v > axis.max;
            const qreal edge = above ? area.top() : area.bottom();
            const qreal base = above ? edge + 2 * kTriangle : edge - 2 * kTriangle;
            QPolygonF triangle;
            triangle << QPointF(x, edge) << QPointF(x - kTriangle, base) << QPointF(x + kTriangle, base);
            marks.addPolygon(triangle);
            marks.closeSubpath();
            continue;
        }
        const QRectF dot(x - kDot / 2, yPosition(axis, v, area) - kDot / 2, kDot, kDot);
        (d.isOutlier(i) ? outliers : regular) << dot;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(color());
    painter->drawRects(regular.constData(), int(regular.size()));
    painter->setBrush(outlierColor());
    painter->drawRects(outliers.constData(), int(outliers.size()));
    painter->drawPath(marks);
    painter->setBrush(Qt::NoBrush);
}
