#include "interval_histogram_item.h"

#include "routes/gamepad_test/pollrate/models/axis_ticks.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// An outlier bin's slot is as wide as a regular one but at least this share of the plot, and the
// break before it this many slots.
constexpr qreal kOutlierSlotShare = 0.08;
constexpr qreal kBreakSlots = 0.8;
// A bin that holds anything is at least this high, so that one stall among thousands shows.
constexpr qreal kMinBarHeight = 3;

// Both ends with the three decimals of the interval list, so that an end reads as the interval
// it is (11.704, not 11.7).
QString rangeText(const HistogramBin& bin) {
    const auto text = [](double v) { return QString::number(v, 'f', 3); };
    return bin.from == bin.to ? text(bin.from) : text(bin.from) + QStringLiteral("–") + text(bin.to);
}

} // namespace

IntervalHistogramItem::IntervalHistogramItem(QQuickItem* parent) : IntervalPlotItem(parent) {}

IntervalPlotItem::YAxis IntervalHistogramItem::yAxis() const {
    YAxis axis;
    const int largest = hasData() ? std::max(1, distribution()->histogram().largestCount) : 1;
    // Counts are whole numbers: never a step below 1.
    const int maxTicks = std::min(6, largest + 1);
    axis.ticks = axisTicks(0, largest, maxTicks);
    // One gridline above the tallest bar, so that the bar ends under a line and its count can be
    // read off the scale, with room over it for an outlier bin's count.
    const double step = std::max(1.0, axisTickStep(0, largest, maxTicks));
    if (axis.ticks.isEmpty())
        axis.ticks << 0;
    while (axis.ticks.last() <= largest)
        axis.ticks << axis.ticks.last() + step;
    axis.min = 0;
    axis.max = axis.ticks.last();
    return axis;
}

IntervalHistogramItem::Layout IntervalHistogramItem::layout(const QRectF& area) const {
    Layout l;
    if (!hasData())
        return l;
    const QList<HistogramBin>& bins = distribution()->histogram().bins;
    const bool low = !bins.isEmpty() && bins.first().outlier;
    const bool high = bins.size() > 1 && bins.last().outlier;
    const int regular = int(bins.size()) - int(low) - int(high);

    // Solve for the regular slot width: regular slots, plus for each outlier bin one slot (at
    // least kOutlierSlotShare of the width) and a break.
    const int ends = int(low) + int(high);
    qreal slot = area.width() / (regular + ends * (1 + kBreakSlots));
    qreal outlierSlot = slot;
    if (ends > 0 && slot < kOutlierSlotShare * area.width()) {
        outlierSlot = kOutlierSlotShare * area.width();
        slot = (area.width() - ends * outlierSlot * (1 + kBreakSlots)) / std::max(1, regular);
    }

    qreal x = area.left();
    const auto add = [&](qreal w, qreal gap) {
        // One pixel between neighbouring bars.
        l.bars << QRectF(x + gap / 2, area.top(), std::max<qreal>(1, w - gap), area.height());
        x += w;
    };
    if (low) {
        add(outlierSlot, 1);
        x += outlierSlot * kBreakSlots;
        l.breaks << x - outlierSlot * kBreakSlots / 2;
    }
    l.regularLeft = x;
    for (int i = 0; i < regular; ++i)
        add(slot, regular > 1 ? 1 : 0);
    l.regularRight = x;
    if (high) {
        l.breaks << x + outlierSlot * kBreakSlots / 2;
        x += outlierSlot * kBreakSlots;
        add(outlierSlot, 1);
    }

    // Heights: the count on the y scale.
    const YAxis axis = yAxis();
    for (qsizetype i = 0; i < l.bars.size(); ++i) {
        const int count = bins[i].count;
        qreal top = yPosition(axis, count, area);
        if (count > 0)
            top = std::min(top, area.bottom() - kMinBarHeight);
        l.bars[i].setTop(count > 0 ? top : area.bottom());
        l.bars[i].setBottom(area.bottom());
    }
    return l;
}

int IntervalHistogramItem::barCount() const {
    return hasData() ? int(distribution()->histogram().bins.size()) : 0;
}

QRectF IntervalHistogramItem::barRect(int bin) const {
    return layout(plotArea()).bars.value(bin);
}

bool IntervalHistogramItem::barIsOutlier(int bin) const {
    return hasData() && distribution()->histogram().bins.value(bin).outlier;
}

void IntervalHistogramItem::paintData(QPainter* painter, const QRectF& area) {
    const IntervalHistogram& h = distribution()->histogram();
    const Layout l = layout(area);

    painter->setPen(Qt::NoPen);
    for (qsizetype i = 0; i < l.bars.size(); ++i) {
        if (h.bins[i].count == 0)
            continue;
        painter->setBrush(h.bins[i].outlier ? outlierColor() : color());
        painter->drawRect(l.bars[i]);
    }
    painter->setBrush(Qt::NoBrush);
    const QFontMetricsF metrics(labelFont());

    // The outlier bins first, so that their labels win over the regular ones: their count over
    // them (a few stalls among thousands make a low bar), their range under them.
    for (qsizetype i : {qsizetype(0), h.bins.size() - 1}) {
        if (i < 0 || !h.bins[i].outlier)
            continue;
        const QRectF& bar = l.bars[i];
        paintXTick(painter, area, bar.center().x(), rangeText(h.bins[i]));
        const QString count = QString::number(h.bins[i].count);
        const qreal baseline = std::max(bar.top() - 4, area.top() + metrics.ascent());
        painter->setPen(outlierColor());
        painter->drawText(QPointF(bar.center().x() - metrics.horizontalAdvance(count) / 2, baseline), count);
    }

    // The x labels of the regular bins: round values on their own scale; a single bin of no
    // width is labelled with its value.
    const int regular = int(std::count_if(h.bins.begin(), h.bins.end(), [](const auto& b) { return !b.outlier; }));
    if (h.binWidth > 0.0) {
        const double low = h.regularLow;
        const double high = h.regularLow + regular * h.binWidth;
        const int maxTicks =
            std::max(2, int((l.regularRight - l.regularLeft) / (metrics.horizontalAdvance("00.000") + 12)));
        const double step = axisTickStep(low, high, maxTicks);
        for (double tick : axisTicks(low, high, maxTicks)) {
            const qreal x = l.regularLeft + (tick - low) / (high - low) * (l.regularRight - l.regularLeft);
            paintXTick(painter, area, x, tickText(tick, step));
        }
    } else if (regular > 0) {
        const qsizetype first = h.bins.first().outlier ? 1 : 0;
        paintXTick(painter, area, l.bars[first].center().x(), rangeText(h.bins[first]));
    }

    // The breaks in the axis before and after the regular bins.
    painter->setPen(QPen(axisColor(), 1));
    for (qreal x : l.breaks) {
        painter->drawLine(QPointF(x - 5, area.bottom() + 4), QPointF(x - 1, area.bottom() - 4));
        painter->drawLine(QPointF(x + 1, area.bottom() + 4), QPointF(x + 5, area.bottom() - 4));
    }
}
