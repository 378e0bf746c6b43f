/*
 * Draws the histograms of two report-rate runs as paired bars in one chart. A run that is set or
 * that changes leads to a rebuild of the stored overlay, which then asks for a repaint; a change
 * of look or size only repaints. Painting, the bar rectangles and the y scale all work from that
 * one overlay, so the rectangles given to callers are the ones drawn.
 */
#include "histogram_overlay_item.h"

#include "routes/gamepad_test/pollrate/models/axis_ticks.h"
#include "routes/gamepad_test/pollrate/ui/interval_plot_item.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room around the plot area: the legend on top, labels and titles on the left and at the bottom.
constexpr qreal kLeftRoom = 58;
constexpr qreal kBottomRoom = 44;
constexpr qreal kRightRoom = 12;
constexpr qreal kSwatch = 10;
constexpr qreal kTick = 4;

// Tick labels as the distribution view's plots write them.
QString tickText(double value, double step) {
    return IntervalPlotItem::tickText(value, step);
}

} // namespace

HistogramOverlayItem::HistogramOverlayItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The look properties are plain members without setters, so their shared notify signal is what
    // gets a new colour, font or title drawn.
    connect(this, &HistogramOverlayItem::lookChanged, this, [this] { update(); });
}

void HistogramOverlayItem::watch(QPointer<PollrateDistribution>& slot, QMetaObject::Connection& connection,
                                 PollrateDistribution* run) {
    if (run == slot)
        return;
    // The old connection goes first: its handle is overwritten below, and the old run would
    // otherwise go on rebuilding this chart.
    disconnect(connection);
    slot = run;
    if (run)
        connection = connect(run, &PollrateDistribution::changed, this, &HistogramOverlayItem::rebuild);
    rebuild();
}

void HistogramOverlayItem::setFirst(PollrateDistribution* run) {
    watch(m_first, m_firstChanged, run);
}

void HistogramOverlayItem::setSecond(PollrateDistribution* run) {
    watch(m_second, m_secondChanged, run);
}

void HistogramOverlayItem::rebuild() {
    // Both runs are needed; with one missing, a default overlay replaces the bars of the earlier
    // pair.
    m_overlay = m_first && m_second ? overlayHistograms(*m_first, *m_second) : HistogramOverlay();
    // Emitted after the overlay is replaced, because this signal also announces binCount.
    emit runsChanged();
    update();
}

void HistogramOverlayItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move of the item also arrives here but leaves the picture as it is.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QRectF HistogramOverlayItem::plotArea() const {
    const QFontMetricsF metrics(m_font);
    // Two legend lines, one a run.
    const qreal top = 2 * metrics.height() + 12;
    // Clamped at 0 so that an item smaller than its margins gives an empty area, which paint()
    // tests for, and not a negative one.
    return {kLeftRoom, top, std::max<qreal>(0, width() - kLeftRoom - kRightRoom),
            std::max<qreal>(0, height() - top - kBottomRoom)};
}

double HistogramOverlayItem::yTop() const {
    // At least 1 %, so that the divisions by the top of the axis have a positive divisor even
    // without bars.
    const double largest = std::max(m_overlay.largestShare * 100.0, 1.0);
    const double step = axisTickStep(0, largest, 5);
    // Rounds up to a whole tick: 23 % with a step of 5 gives 25. The small subtraction keeps a
    // quotient such as 4.0000000001 at 4 instead of adding a step.
    return step > 0.0 ? std::ceil(largest / step - 1e-9) * step : largest;
}

QRectF HistogramOverlayItem::barRect(int run, int bin) const {
    if (bin < 0 || bin >= m_overlay.binCount() || (run != 0 && run != 1))
        return {};
    const double share = (run == 0 ? m_overlay.firstShares : m_overlay.secondShares)[bin];
    if (share <= 0.0)
        return {};
    const QRectF area = plotArea();
    const qreal slot = area.width() / m_overlay.binCount();
    const qreal gap = std::min<qreal>(2, slot * 0.1);
    // For example, 33 bins on 330 px give slots of 10, gaps of 1 and bars 4 wide; the second run's
    // bar in bin 2 starts 20 + 1 + 4 = 25 px into the area. The minimum width and height keep tiny
    // shares visible.
    const qreal barWidth = std::max<qreal>(1, (slot - 2 * gap) / 2);
    const qreal h = std::max<qreal>(2, share * 100.0 / yTop() * area.height());
    const qreal left = area.left() + bin * slot + gap + run * barWidth;
    return {left, area.bottom() - h, barWidth, h};
}

QString HistogramOverlayItem::legendLine(int run) const {
    QString text = run == 0 ? m_firstTitle : m_secondTitle;
    const int outliers = run == 0 ? m_overlay.firstOutliers : m_overlay.secondOutliers;
    if (outliers > 0 && !m_outliersLeftOut.isEmpty())
        text += QStringLiteral(" · ") + m_outliersLeftOut.arg(outliers);
    return text;
}

QString HistogramOverlayItem::legendText(int run) const {
    const QFontMetricsF metrics(m_font);
    // The room taken off is the swatch and the 8 px after it, the same offset at which paint()
    // starts the text.
    return metrics.elidedText(legendLine(run), Qt::ElideRight, std::max<qreal>(0, width() - kSwatch - 8));
}

void HistogramOverlayItem::paint(QPainter* painter) {
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);

    // The legend: a swatch and the run's title, one line a run.
    for (int run : {0, 1}) {
        // Two rows end at twice the font height plus 4, which leaves 8 px above the plot area.
        const qreal y = run * (metrics.height() + 4);
        painter->fillRect(QRectF(0, y + (metrics.height() - kSwatch) / 2, kSwatch, kSwatch),
                          run == 0 ? m_firstColor : m_secondColor);
        painter->setPen(m_textColor);
        painter->drawText(QPointF(kSwatch + 8, y + metrics.ascent()), legendText(run));
    }

    const QRectF area = plotArea();
    // The legend is already drawn at this point; axes, bars and axis titles are left out when
    // there is no room.
    if (area.width() <= 0 || area.height() <= 0)
        return;

    // The y axis: shares in %.
    const double top = yTop();
    const double yStep = axisTickStep(0, top, 5);
    painter->setPen(QPen(m_axisColor, 1));
    painter->drawLine(area.bottomLeft(), area.topLeft());
    painter->drawLine(area.bottomLeft(), area.bottomRight());
    for (double tick : axisTicks(0, top, 5)) {
        const qreal y = area.bottom() - tick / top * area.height();
        const QString text = tickText(tick, yStep);
        painter->setPen(QPen(m_axisColor, 1));
        painter->drawLine(QPointF(area.left() - kTick, y), QPointF(area.left(), y));
        painter->setPen(m_textColor);
        painter->drawText(
            QPointF(area.left() - kTick - 4 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2 - 1), text);
    }

    // The bars.
    for (int bin = 0; bin < m_overlay.binCount(); ++bin) {
        for (int run : {0, 1}) {
            const QRectF bar = barRect(run, bin);
            if (!bar.isEmpty())
                painter->fillRect(bar, run == 0 ? m_firstColor : m_secondColor);
        }
    }

    // The x axis: the intervals in ms, labels that do not touch.
    if (!m_overlay.isEmpty()) {
        const double from = m_overlay.from;
        // Without a positive bin width, a span of 0.001 ms keeps the division by (to - from) below
        // from being one by zero.
        const double to = m_overlay.binWidth > 0.0 ? m_overlay.to() : from + 1e-3;
        const double step = axisTickStep(from, to, 6);
        qreal lastRight = -1e9;
        for (double tick : axisTicks(from, to, 6)) {
            const qreal x = area.left() + (tick - from) / (to - from) * area.width();
            const QString text = tickText(tick, step);
            const qreal w = metrics.horizontalAdvance(text);
            // Labels at the ends are shifted to stay inside the item. The inner max keeps the
            // upper bound from falling below the lower one, which std::clamp does not allow, when
            // a label is wider than the item.
            const qreal left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
            // A tick without room for its label loses its mark as well: after a label ending at
            // 120, one starting at 127 is skipped and one at 128 is drawn.
            if (left < lastRight + 8)
                continue;
            lastRight = left + w;
            painter->setPen(QPen(m_axisColor, 1));
            painter->drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + kTick));
            painter->setPen(m_textColor);
            painter->drawText(QPointF(left, area.bottom() + kTick + metrics.ascent() + 1), text);
        }
    }

    // Axis titles.
    painter->setPen(m_textColor);
    if (!m_xTitle.isEmpty())
        painter->drawText(QRectF(area.left(), height() - metrics.height(), area.width(), metrics.height()),
                          Qt::AlignHCenter | Qt::AlignBottom, m_xTitle);
    if (!m_yTitle.isEmpty()) {
        painter->save();
        // The origin moves to the title's centre before the turn, so the rectangle below is
        // centred on 0 and its width runs along the height of the plot.
        painter->translate(metrics.height() / 2, area.center().y());
        painter->rotate(-90);
        painter->drawText(QRectF(-area.height() / 2, -metrics.height() / 2, area.height(), metrics.height()),
                          Qt::AlignCenter, m_yTitle);
        painter->restore();
    }
}
